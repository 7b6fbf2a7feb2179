// The one way every program reads, writes and prints what comes from files.
#include "io/file_read.hpp"
#include "io/file_write.hpp"
#include "io/printable.hpp"
#include "support/program_run.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(Printable, ControlBytesAndMalformedUtf8BecomeHex) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"House 2 (east)", "House 2 (east)"},
        {"\x1b]0;owned\x07\x1b[2J", "\\x1B]0;owned\\x07\\x1B[2J"},
        {"a\\b\nc\x7f", "a\\x5Cb\\x0Ac\\x7F"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82"},
        {"\xe9t\xe9", "\\xE9t\\xE9"},        // Latin-1, not UTF-8
        {"\xc0\xaf", "\\xC0\\xAF"},          // an overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"}, // a surrogate
        {"\xe2\x82", "\\xE2\\x82"},          // cut short at the end
        {"\xc2\x9b"
         "31m",
         "\\xC2\\x9B"
         "31m"}, // the C1 command start
        {std::string("a\0b", 3), "a\\x00b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printable(c.text), c.shown);
    }
}

TEST(ReadWholeFile, OnlyRegularFilesWithinTheLimit) {
    TempFolder folder("read");
    const std::string file = folder.write("game.rpg", "0123456789");
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("game.rpg", folder / "link.rpg");
    // Far larger than any limit, and no disk space used: refused before anything is allocated.
    const std::string huge = (folder / "huge.rpg").string();
    std::ofstream(huge).close();
    fs::resize_file(huge, archiveFileLimit + 1);

    struct Case {
        std::string path;
        FileReadOptions options;
        std::string error; // empty: read
    } cases[] = {
        {file, {}, ""},
        {file, {10}, ""},
        {file, {9}, "File too large (more than 9 bytes)"},
        {huge, {}, "File too large (more than 2 GiB)"},
        {(folder / "missing").string(), {}, "No such file or directory"},
        {folder.path().string(), {}, "Is a directory"},
        {"/dev/zero", {}, "Not a regular file (a character device)"},
        {fifo, {}, "Not a regular file (a FIFO)"}, // and opening it does not wait for a writer
        {(folder / "link.rpg").string(), {}, ""},
        {(folder / "link.rpg").string(), {archiveFileLimit, false}, "Is a symbolic link"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes{1, 2, 3};
        std::string error;
        bool read = readWholeFile(c.path, c.options, bytes, error);
        EXPECT_EQ(read, c.error.empty()) << c.path << ": " << error;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_EQ(bytes.size(), read ? 10u : 0u) << c.path;
    }
}

TEST(WriteFiles, APlantedFileOrLinkIsNeverWrittenThrough) {
    TempFolder folder("write");
    const std::string victim = folder.write("victim.txt", "keep me");
    const std::string output = (folder / "out.rpg").string();
    std::string error;

    // Under the name writeNewFile is given, and under the first name replaceFile tries.
    fs::create_symlink(victim, output);
    EXPECT_FALSE(writeNewFile(output, std::string_view("new"), error));
    fs::create_symlink(victim, output + ".part" + std::to_string(::getpid()) + "-0");
    const std::vector<unsigned char> bytes = {'n', 'e', 'w'};
    ASSERT_TRUE(replaceFile(output, bytes, error)) << error;
    EXPECT_EQ(fileContents(victim), "keep me");
    EXPECT_EQ(fileContents(output), "new");
    EXPECT_FALSE(fs::is_symlink(output)); // the link at the output itself is replaced, not followed

    // An output that cannot be renamed over (a folder) is left as it was, with no draft beside.
    fs::create_directories(folder / "dir.rpg/inside");
    EXPECT_FALSE(replaceFile((folder / "dir.rpg").string(), bytes, error));
    EXPECT_TRUE(fs::is_directory(folder / "dir.rpg/inside"));
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        entries += entry.path().filename().string().find("dir.rpg.part") == 0;
    }
    EXPECT_EQ(entries, 0u);
}

} // namespace
