// Every program handed what an attacker would hand it: devices, FIFOs, folders and huge files
// where a file is expected, sources that reach outside their folder or ask for gigabytes, links
// planted where a tool writes, and escape sequences in names, texts and words. Each row is one
// such file or folder with the exit status and the words the program must answer with; no row
// may hang, take much memory, write through a link or put a raw escape byte on the terminal.
#include "data/archive_writer.hpp"
#include "io/file_read.hpp"
#include "sample_game.hpp"
#include "support/program_run.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Retitles the terminal and clears it, when printed raw.
const std::string esc = "\x1b]0;owned\x07\x1b[2J";
// The form in which a program must print those bytes: each control byte becomes a backslash, an x
// and two uppercase hexadecimal digits, while printable characters stay as they are.
const std::string escShown = "\\x1B]0;owned\\x07\\x1B[2J";

// One program run and its expected outcome. The last two fields may be left out: an empty `unsaid`
// is not checked and an empty `after` is not called.
struct Row {
    std::string what;
    std::vector<std::string> arguments;
    int status;
    std::string said;        // appears in what the program printed (either stream)
    std::string unsaid = {}; // never appears there
    // What else must hold afterwards: empty, or what does not.
    std::function<std::string()> after = {};
};

// Reports the largest resident size among the children waited for so far, which Linux gives in
// KiB: 204800 becomes 200. It is a high-water mark that never falls, so once one row exceeds the
// limit, later rows in the same process fail this check too.
long peakChildMiB() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
}

// Runs `program` with each row's arguments (after `first`), each under a time limit so that a
// program that would wait for ever fails its row instead of stopping the run.
void runRows(const std::string& program, const std::vector<std::string>& first,
             const std::vector<Row>& rows) {
    constexpr long peakLimitMiB = 512;
    for (const Row& row : rows) {
        // These are arguments to `timeout`: 60 seconds, then the program, then the shared
        // arguments and those of the row. A run that is stopped exits with 124, a status no row
        // expects.
        std::vector<std::string> arguments = {"60", program};
        arguments.insert(arguments.end(), first.begin(), first.end());
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        ProgramRun run = runProgram("timeout", arguments);
        // Both streams are joined, so a row need not say which one carries its message, and the
        // escape check below covers both.
        const std::string said = run.out + run.err;
        EXPECT_EQ(run.exitCode, row.status) << row.what << ":\n" << said;
        // An empty `said` is found at position 0 and so asks for nothing, which suits rows where
        // only the status and `after` matter.
        EXPECT_NE(said.find(row.said), std::string::npos) << row.what << ":\n" << said;
        if (!row.unsaid.empty()) {
            EXPECT_EQ(said.find(row.unsaid), std::string::npos) << row.what << ":\n" << said;
        }
        EXPECT_EQ(said.find('\x1b'), std::string::npos) << row.what << ": a raw escape byte";
        EXPECT_LT(peakChildMiB(), peakLimitMiB) << row.what;
        if (row.after) {
            // `after` runs once the program has ended and returns a description of what went
            // wrong, so the failure message explains itself.
            EXPECT_EQ(row.after(), "") << row.what;
        }
    }
}

// gtest constructs this anew for each test, so the folder, the planted links and the output of one
// test are not seen by another. The archives are made once here and shared by the rows of that
// test.
class HostileInput : public testing::Test {
  protected:
    HostileInput() : folder("hostile") {
        fifo = (folder / "pipe").string();
        // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
        // does here. A program that simply opened it would hang until the time limit.
        mkfifo(fifo.c_str(), 0600);
        fs::create_directories(folder / "dir");
        dir = (folder / "dir").string();
        // Larger than any limit without taking disk space: refused before it is read.
        huge = (folder / "huge").string();
        // resize_file needs an existing file, so an empty one is created first. The size is a
        // single byte above the limit.
        std::ofstream(huge).close();
        fs::resize_file(huge, archiveFileLimit + 1);
        victim = folder.write("victim.txt", "keep me");

        // The sample game with an escape sequence in a map's name, a text box line and the
        // name of a lump no loader rule reads; and the same with that lump cut short.
        RPG rpg;
        buildSampleGame(rpg);
        // snprintf keeps within the name field and always terminates it. The "%s" keeps the text
        // from being read as a format. The result is 21 characters; if the field cut it short, the
        // Info row that looks for the whole name would fail.
        std::snprintf(rpg.maps.maps[0]->name, sizeof rpg.maps.maps[0]->name, "%s",
                      ("Village" + esc).c_str());
        std::snprintf(rpg.textboxes[1]->lines[0].data(), rpg.textboxes[1]->lines[0].size(), "%s",
                      ("Hi" + esc).c_str());
        ArchiveWriter archive;
        addGame(archive, rpg, "SAMPLE");
        // The lump's name is the escape sequence itself and it holds three bytes, which is why
        // several rows look for the shown form followed by ":: 3".
        archive.addLump(esc, std::vector<unsigned char>{1, 2, 3});
        escArchive = write("esc.rpg", archive.bytes());
        // Claims 1000 bytes but supplies none. It has to be the last lump, or the bytes of the
        // next one would be taken as its data. The writer still holds everything written for
        // escArchive, so this archive has exactly one lump more.
        archive.addLump("CUT" + esc, std::vector<unsigned char>{}, 1000);
        cutArchive = write("cut.rpg", archive.bytes());
    }

    // Returns the path as text, ready for a program's argument list. The temporary stream is
    // destroyed at the end of its statement, so the file is complete before the path is handed
    // out.
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (folder / name).string();
    }

    // A link at `name` to the victim file: a tool that writes through it would change the victim.
    std::string plantedLink(const std::string& name) {
        fs::create_symlink(victim, folder / name);
        return (folder / name).string();
    }

    // Returns a check to be run later, after the program has ended. It refers to the fixture, so
    // it must not outlive the test.
    std::function<std::string()> victimKept() {
        return [this] { return fileContents(victim) == "keep me" ? "" : "the victim was written"; };
    }

    TempFolder folder;
    std::string fifo, dir, huge, victim, escArchive, cutArchive;
    // Reading this device never reaches an end, so a program that read until the end of the file
    // would hit the time or memory limit.
    const std::string zero = "/dev/zero";
};

// Without a display the window cannot open (freeglut ends the program with status 1), after
// the player has read the archive and said what it found.
TEST_F(HostileInput, Player) {
#ifdef RPGPLAY_PLAYER_OPENS_WINDOW
    const int noWindow = 1;
#else
    const int noWindow = 0;
#endif
    // The display variables are removed through `env`, so the outcome does not depend on the
    // machine running the test. The status is the same for readable and unreadable archives here;
    // the printed words are what tell the rows apart.
    runRows("env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", RPGPLAY_PLAYER},
            {
                {"a device", {zero}, noWindow, "cannot open /dev/zero: Not a regular file"},
                {"a FIFO", {fifo}, noWindow, "Not a regular file (a FIFO)"},
                {"a folder", {dir}, noWindow, "Is a directory"},
                {"a file past the limit", {huge}, noWindow, "File too large (more than 2 GiB)"},
                {"an unknown lump's name", {escArchive}, noWindow, escShown + " :: 3"},
            });
}

TEST_F(HostileInput, Info) {
    // The three statuses differ: 2 when the file cannot be read, 1 when it is read but has a
    // damaged lump, and 0 when only its names are odd.
    runRows(RPGPLAY_INFO, {},
            {
                {"a device", {zero}, 2, "Not a regular file (a character device)"},
                {"a FIFO", {fifo}, 2, "Not a regular file (a FIFO)"},
                {"a file past the limit", {huge}, 2, "File too large"},
                {"names and texts", {escArchive}, 0, "Village" + escShown},
                {"a lump cut short", {cutArchive}, 1, "CUT" + escShown},
            });
}

TEST_F(HostileInput, Export) {
    const std::string demo = RPGPLAY_DEMO_ARCHIVE;
    // Makes the folder look like a repository. The --force row expects a refusal that names .git,
    // and homeKept then confirms the file is still there.
    folder.write("home/.git/HEAD", "ref: refs/heads/main\n");
    const fs::path out = folder / "out";
    // Holds only until a row exports successfully into `out`. The refused rows must therefore stay
    // ahead of the "a lump cut short" row, which creates that folder.
    auto nothingWritten = [out] { return fs::exists(out) ? "the output folder was made" : ""; };
    auto homeKept = [this] {
        return fs::exists(folder / "home/.git/HEAD") ? "" : "the folder lost its .git";
    };
    // Status 2 stands for an input that cannot be read and 1 for a target that is refused. The
    // counts in the successful rows follow from the fixture: 30 lumps with one unknown, and 31
    // with two once the cut lump is added. The second of them writes to out2 because `out` exists
    // by then.
    runRows(RPGPLAY_EXPORT, {},
            {
                {"a device", {zero, out}, 2, "Not a regular file", {}, nothingWritten},
                {"a FIFO", {fifo, out}, 2, "Not a regular file (a FIFO)", {}, nothingWritten},
                {"a folder", {dir, out}, 2, "Is a directory", {}, nothingWritten},
                {"a file past the limit", {huge, out}, 2, "File too large", {}, nothingWritten},
                {"--force on a folder of one's own",
                 {demo, folder / "home", "--force"},
                 1,
                 "lose: .git/; give --force-any",
                 {},
                 homeKept},
                // Lumps cut short and names no word can hold are carried as bytes, not refused.
                {"a lump cut short",
                 {cutArchive, out},
                 0,
                 "byte for byte (31 lumps, 2 of them carried"},
                {"a name sources cannot hold",
                 {escArchive, folder / "out2"},
                 0,
                 "byte for byte (30 lumps, 1 of them carried"},
                {"a target's name",
                 {demo, folder.write("file" + esc, "")},
                 1,
                 "file" + escShown + " is not a folder"},
                {"a target that is a file",
                 {demo, victim},
                 1,
                 "victim.txt is not a folder",
                 {},
                 victimKept()},
            });
}

TEST_F(HostileInput, Build) {
    const fs::path demo = RPGPLAY_DEMO_SOURCE;
    // Lies beside the copied source folders, so ../outside.txt reaches it from any of them. Rows
    // that try to include it forbid the word "secret" in the output, which would reveal that the
    // contents had been read and quoted.
    folder.write("outside.txt", "secret words\n");
    fs::create_directories(folder / "outside");
    folder.write("outside/map.txt", "secret words\n");
    const std::string output = (folder / "game.rpg").string();
    // Numbers the copies of the sources. The whole table of rows is built before the first program
    // starts, so the copies exist side by side and must not share a name.
    int made = 0;
    // The demo's sources with `more` at the end of game.txt, and `setUp` run in their folder.
    auto sources = [&](const std::string& more,
                       const std::function<void(const fs::path&)>& setUp = {}) {
        fs::path at = folder / ("sources-" + std::to_string(++made));
        fs::copy(demo, at, fs::copy_options::recursive);
        // Appends to the demo's game.txt, so the rest of the sources stay valid and the added line
        // is what the program has to react to.
        std::ofstream(at / "game.txt", std::ios::app) << more;
        if (setUp) {
            setUp(at);
        }
        return at.string();
    };
    // Usable by many rows because the shared output path is never written by a row expected to
    // succeed: the one that succeeds writes to the planted link instead.
    auto noOutput = [output] { return fs::exists(output) ? "an archive was written" : ""; };
    std::string farLumps;
    for (int i = 0; i < 200; ++i) {
        // Each entry asks for a lump of 16777215 bytes and supplies one. Together the 200 entries
        // ask for 3355443000 bytes, a little over 3 GiB, from less than 8 KB of text, far above
        // the memory limit in runRows.
        farLumps += "lump-bytes *.GEN size 16777215\n  0 00\n";
    }
    const int chain = 30000;
    auto includeChain = [chain](const fs::path& at) {
        fs::create_directories(at / "chain");
        for (int i = 0; i < chain; ++i) {
            // File i includes file i + 1 and the last, 29999.txt, is empty. game.txt includes
            // 0.txt at depth 1, so 63.txt is at depth 64 and its own include is the first one too
            // deep. Column 9 in the expected message is where the name starts after "include ".
            std::ofstream(at / "chain" / (std::to_string(i) + ".txt"))
                << (i + 1 < chain ? "include " + std::to_string(i + 1) + ".txt\n" : "");
        }
    };
    auto hugeFile = [](const fs::path& at) {
        // The file has to exist before it can be resized; one byte above the limit is enough to be
        // refused.
        std::ofstream(at / "big.txt").close();
        fs::resize_file(at / "big.txt", sourceFileLimit + 1);
    };
    auto linkOut = [](const std::string& name, const std::string& to) {
        // The strings are captured by value because the returned function runs after linkOut has
        // ended. A relative target is resolved from the folder holding the link, so
        // "../outside.txt" leads out of the sources although the include line itself contains no
        // "..".
        return [name, to](const fs::path& at) { fs::create_symlink(to, at / name); };
    };
    auto fifoIn = [](const fs::path& at) { mkfifo((at / "pipe.png").c_str(), 0600); };
    runRows(RPGPLAY_BUILD, {},
            {
                {"an absolute include",
                 {sources("include /etc/passwd\n"), output},
                 1,
                 "/etc/passwd is an absolute path",
                 "root:",
                 noOutput},
                {"an include up and out",
                 {sources("include ../outside.txt\n"), output},
                 1,
                 "../outside.txt leaves the sources folder",
                 "secret",
                 noOutput},
                {"a link out of the folder",
                 {sources("include inner.txt\n", linkOut("inner.txt", "../outside.txt")), output},
                 1,
                 "inner.txt leaves the sources folder",
                 "secret",
                 noOutput},
                {"a folder linked from outside",
                 {sources("include more/map.txt\n", linkOut("more", "../outside")), output},
                 1,
                 "more/map.txt leaves the sources folder",
                 "secret",
                 noOutput},
                {"an absolute picture",
                 {sources("backdrop hostile png /dev/zero\n"), output},
                 1,
                 "/dev/zero is an absolute path",
                 {},
                 noOutput},
                {"a picture that is a FIFO",
                 {sources("backdrop hostile png pipe.png\n", fifoIn), output},
                 1,
                 "pipe.png cannot be read: Not a regular file (a FIFO)",
                 {},
                 noOutput},
                {"a source file past the limit",
                 {sources("include big.txt\n", hugeFile), output},
                 1,
                 "big.txt cannot be read: File too large (more than 64 MiB)",
                 {},
                 noOutput},
                {"200 patches of 16 MB of zeros",
                 {sources(farLumps), output},
                 1,
                 "to be filled with zeros",
                 {},
                 noOutput},
                {"30,000 files each including the next",
                 {sources("include chain/0.txt\n", includeChain), output},
                 1,
                 "chain/63.txt:1:9: includes nest more than 64 deep",
                 {},
                 noOutput},
                {"a cycle of includes",
                 {sources("include a.txt\n",
                          [](const fs::path& at) {
                              // The two files include each other, so the repetition only appears
                              // at the second visit to a.txt. It must be reported as a cycle and
                              // not as nesting that is too deep.
                              std::ofstream(at / "a.txt") << "include b.txt\n";
                              std::ofstream(at / "b.txt") << "include a.txt\n";
                          }),
                  output},
                 1,
                 "a.txt includes itself",
                 {},
                 noOutput},
                {"a source word",
                 {sources(esc + " 1 2\n"), output},
                 1,
                 "'" + escShown + "'",
                 {},
                 noOutput},
                {"a file name",
                 {sources("include " + esc + ".txt\n"), output},
                 1,
                 escShown + ".txt does not exist",
                 {},
                 noOutput},
                {"an output that is a planted link",
                 {sources(""), plantedLink("linked.rpg")},
                 0,
                 "",
                 {},
                 victimKept()},
            });
}

TEST_F(HostileInput, Sample) {
    // The planted link must not stop the program: status 0 is expected with the victim unchanged.
    // In the second row the folder is missing, so the escape sequence in the file name has to come
    // back in its shown form within the error.
    runRows(RPGPLAY_SAMPLE, {},
            {
                {"an output that is a planted link",
                 {plantedLink("sample.rpg")},
                 0,
                 "",
                 {},
                 victimKept()},
                {"an output in no folder",
                 {(folder / "none" / (esc + ".rpg")).string()},
                 1,
                 escShown + ".rpg"},
            });
}

#if defined(RPGPLAY_RENDER) && defined(RPGPLAY_REPLAY)
TEST_F(HostileInput, Render) {
    // The shared arguments end with -o, so a row's first argument is the picture to write and its
    // second the archive to read.
    runRows(RPGPLAY_RENDER, {"--screen", "-o"},
            {
                {"a device", {(folder / "a.png").string(), zero}, 2, "Not a regular file"},
                {"a FIFO", {(folder / "a.png").string(), fifo}, 2, "Not a regular file (a FIFO)"},
                {"an output that is a planted link",
                 {plantedLink("linked.png"), escArchive},
                 0,
                 escShown + " :: 3",
                 {},
                 victimKept()},
            });
}

TEST_F(HostileInput, Replay) {
    // A valid script, so the rows using it depend only on the archive. The one below it names a
    // key that does not exist, to see how an unknown word is quoted back.
    const std::string script = folder.write("title.txt", "expect mode title\n");
    const std::string escWord = folder.write("esc.txt", "press " + esc + "\n");
    // The archive comes first and the script second. Status 2 covers either being unreadable as
    // well as a script word that is not understood, so the expected text tells which of them was
    // refused.
    runRows(RPGPLAY_REPLAY, {},
            {
                {"a script that is a folder", {escArchive, dir}, 2, "Is a directory"},
                {"a script that is a device", {escArchive, zero}, 2, "a character device"},
                {"a script that is a FIFO", {escArchive, fifo}, 2, "a FIFO"},
                {"a missing script",
                 {escArchive, (folder / "none.txt").string()},
                 2,
                 "No such file or directory"},
                {"an archive that is a device", {zero, script}, 2, "Not a regular file"},
                {"an unknown lump's name", {escArchive, script}, 0, escShown + " :: 3"},
                {"a script word", {escArchive, escWord}, 2, "no key " + escShown},
            });
}
#endif

} // namespace
