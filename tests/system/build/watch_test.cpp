// rpgplay-build --watch: what counts as a change of the sources, for the kernel's notification
// and for polling alike, and the watch itself building a copy of the demo.
#include "archive_build.hpp"
#include "source_watch.hpp"
#include "support/program_run.hpp"
#include "watch_mode.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Wait = SourceWatcher::Wait;

// Everything that changed, taken until the watcher is quiet again.
bool changedThenQuiet(SourceWatcher& watcher) {
    // Generous: a loaded machine may be slow to deliver; nothing here measures speed.
    bool changed = watcher.wait(3000, -1) == Wait::CHANGED;
    // One save can arrive as several changes. They are used up here, or the next case would take a
    // leftover for its own; two poll intervals give polling time to look again.
    while (watcher.wait(SourceWatcher::pollInterval * 2, -1) == Wait::CHANGED) {
    }
    // Only the first wait decides; what the loop drains does not alter the answer.
    return changed;
}

// The parameter is true to force polling and false to use the kernel's notification; both must
// judge every case alike.
class SourceWatcherTest : public ::testing::TestWithParam<bool> {};

TEST_P(SourceWatcherTest, EveryKindOfSaveIsAChangeAndEditorsFilesAndTheArchiveAreNot) {
    TempFolder folder("watcher");
    folder.write("game.txt", "title \"A\"\n");
    folder.write("maps/a.txt", "map a\n");
    const fs::path output = folder / "game.rpg";
    // Made after the first files are written, so those do not count as changes.
    SourceWatcher watcher(folder.path(), output, GetParam());
    // In the run that does not poll, this also demands that notification really works on the
    // machine, so a silent fall back to polling fails.
    EXPECT_EQ(watcher.notifying(), !GetParam());

    // The cases share one folder and one watcher and run in order: "written in that folder" needs
    // more/ from the case before it, and "deleted" needs the maps/b.txt made earlier.
    struct Case {
        const char* what;
        std::function<void()> act;
        bool change;
    } cases[] = {
        {"written in place", [&] { std::ofstream(folder / "game.txt", std::ios::app) << "#\n"; },
         true},
        {"a new file renamed over",
         [&] {
             folder.write("game.txt.new", "title \"B\"\n");
             fs::rename(folder / "game.txt.new", folder / "game.txt");
         },
         true},
        {"a new file in maps/", [&] { folder.write("maps/b.txt", "map b\n"); }, true},
        {"a file in a folder made after the start", [&] { folder.write("more/c.txt", "c\n"); },
         true},
        {"written in that folder", [&] { folder.write("more/c.txt", "changed\n"); }, true},
        {"deleted", [&] { fs::remove(folder / "maps/b.txt"); }, true},
        {"editors' files",
         [&] {
             // Three forms of name: hidden swap file, trailing ~, and # at both ends. The last
             // lies in maps/, so the rule is tried in a subfolder too.
             folder.write(".game.txt.swp", "swap");
             folder.write("game.txt~", "backup");
             folder.write("maps/#a.txt#", "autosave");
         },
         false},
        {"the archive and its draft",
         [&] {
             // The output lies inside the watched folder here. If writing the draft or renaming it
             // counted as a change, each build would set off the next.
             folder.write("game.rpg.part1-0", "draft");
             fs::rename(folder / "game.rpg.part1-0", output);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        if (c.change) {
            EXPECT_TRUE(changedThenQuiet(watcher));
        } else {
            // Quiet has to last two poll intervals, so that polling has the time to notice a
            // change it should ignore.
            EXPECT_EQ(watcher.wait(SourceWatcher::pollInterval * 2, -1), Wait::QUIET);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Watch, SourceWatcherTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Polling" : "Notified"; });

// The number comes from a closing line of the form "100 errors", not from counting messages: the
// second case lists two and sums up 98 more. Without such a line the answer is 1, even when "12
// errors" occurs inside a message.
TEST(BuildErrorCount, TheCountLineOrOne) {
    struct Case {
        std::string error;
        int count;
    } cases[] = {
        {"a.txt:1:1: unknown keyword 'x'\n1 error", 1},
        {"a.txt:1:1: one\nb.txt:2:1: two\nand 98 more\n100 errors", 100},
        {"out.rpg: cannot be written: Permission denied", 1},
        {"game.txt: 12 errors in the carried block", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buildErrorCount(c.error), c.count) << c.error;
    }
}

// The watch running on a copy of the demo in a thread of its own, its lines in a file.
class WatchModeTest : public ::testing::Test {
  protected:
    // A copy, because the tests edit, rename and delete the sources.
    WatchModeTest() { fs::copy(RPGPLAY_DEMO_SOURCE, sources, fs::copy_options::recursive); }
    // A failed ASSERT leaves a test with the watch still running, and destroying a joinable
    // std::thread ends the whole program. The file is closed only after the join, since the watch
    // prints to it until then.
    ~WatchModeTest() override {
        stopWatching();
        if (watching.joinable()) {
            watching.join();
        }
        if (out) {
            std::fclose(out);
        }
    }

    // Everything the thread reads is set before it starts. The default limit for a missing folder
    // is one minute; the test that lets it run out passes a shorter one.
    void start(int goneLimit = 60000) {
        out = std::fopen(lines.c_str(), "w");
        request.sources = sources.string();
        request.output = output.string();
        request.goneLimitMilliseconds = goneLimit;
        // Longer than a loaded machine may pause between two saves of a burst.
        request.settleMilliseconds = 300;
        watching = std::thread([this] {
            status = watchSources(
                request,
                [this] {
                    // Counts every attempt, failed ones too, which the "built" lines alone would
                    // not show.
                    ++rounds;
                    std::string error;
                    std::vector<std::string> warnings;
                    // 0 tells the watch that the build succeeded, so a failure must give at least
                    // 1.
                    return buildArchive(request.sources, request.output, {}, &error, &warnings)
                               ? 0
                               : buildErrorCount(error);
                },
                out);
            finished = true;
        });
    }
    // Waits (a bounded while) for the watch to have printed `line` `times` times in all.
    bool saw(const std::string& line, int times = 1) {
        // 500 rounds of 20 ms: about 10 seconds before giving up.
        for (int i = 0; i < 500; ++i) {
            std::string text = fileContents(lines);
            int found = 0;
            for (std::size_t at = text.find(line); at != std::string::npos;
                 at = text.find(line, at + 1)) {
                ++found;
            }
            // The count covers the file since the start, not since the last call, so a test
            // waiting for one more build asks for 2, then 3.
            if (found >= times) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "no " << times << " x \"" << line << "\" in:\n" << fileContents(lines);
        return false;
    }
    // Five times the 300 ms settle time, leaving room for an unwanted further build to show in
    // `rounds`.
    void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

    // Must stay first: the paths below are built from it in order of declaration, and it is
    // destroyed after them.
    TempFolder folder{"watch-mode"};
    const fs::path sources = folder / "src";
    const fs::path output = folder / "game.rpg";
    const fs::path lines = folder / "lines.txt";
    WatchRequest request;
    std::FILE* out = nullptr;
    std::thread watching;
    // Atomic because the test reads it while the watch thread is counting.
    std::atomic<int> rounds{0};
    std::atomic<bool> finished{false};
    // A plain int written by the watch thread, so read it only after the join.
    int status = -1;
};

TEST_F(WatchModeTest, AChangeRebuildsABurstIsOneBuildAndAnErrorKeepsTheLastArchive) {
    start();
    ASSERT_TRUE(saw("built " + output.string() + " in "));
    EXPECT_EQ(fileContents(lines).rfind("watching " + sources.string() + " (Ctrl+C to stop)\n", 0),
              0u);
    const std::string first = fileContents(output);
    ASSERT_FALSE(first.empty());

    // Even a comment, which leaves the game as it was, is a change and leads to a build.
    std::ofstream(sources / "text.txt", std::ios::app) << "# a comment\n";
    ASSERT_TRUE(saw("built ", 2));

    settle();
    // Taken once the watch has settled, so that a late build from the save above is not counted
    // with the burst.
    const int before = rounds;
    for (int i = 0; i < 5; ++i) {
        std::ofstream(sources / "maps/meadow.txt", std::ios::app) << "# " << i << "\n";
    }
    ASSERT_TRUE(saw("built ", 3));
    // Waits again after the third build, as a second build for the same burst would come only now.
    settle();
    EXPECT_EQ(rounds, before + 1) << "a burst of saves is one build";

    const std::string good = fileContents(output);
    std::ofstream(sources / "game.txt", std::ios::app) << "oops\n";
    ASSERT_TRUE(saw(output.string() + " kept: 1 error\n"));
    EXPECT_EQ(fileContents(output), good) << "the last good archive stays";

    // The mistake in game.txt is still there, so this build fails and prints no "built" line;
    // `rounds` shows it instead: one for the burst, one for the mistake, one for this file, hence
    // before + 3.
    std::ofstream(sources / "maps/new.txt") << "# not included yet\n";
    settle();
    EXPECT_EQ(rounds, before + 3) << "a new file in maps/ is a change";

    stopWatching();
    watching.join();
    EXPECT_EQ(status, 0);
}

TEST_F(WatchModeTest, ASourcesFolderThatGoesIsWaitedForAndTheWatchEndsIfItStaysAway) {
    // A limit of 1500 ms, which the message below gives in whole seconds as 1 s.
    start(1500);
    ASSERT_TRUE(saw("built "));
    const fs::path aside = folder / "aside";
    fs::rename(sources, aside);
    ASSERT_TRUE(saw(sources.string() +
                    ": the sources folder does not exist; waiting 1 s for it to come back"));
    // Has to happen within the limit; `saw` looks every 20 ms, which leaves most of it.
    fs::rename(aside, sources);
    ASSERT_TRUE(saw(sources.string() + ": the sources folder is back"));
    ASSERT_TRUE(saw("built ", 2));
    // The folder that came back must be watched again, not merely built once on its return.
    std::ofstream(sources / "text.txt", std::ios::app) << "# still watched\n";
    ASSERT_TRUE(saw("built ", 3));

    fs::remove_all(sources);
    ASSERT_TRUE(saw(": the sources folder did not come back; stopping"));
    // No stopWatching() here: the watch has to end by itself, and with status 1, unlike a watch
    // that was stopped.
    watching.join();
    EXPECT_EQ(status, 1);
}

TEST(WatchCommand, CtrlCEndsTheWatchWithStatusZero) {
    TempFolder folder("watch-command");
    const fs::path lines = folder / "lines.txt";
    // A process of its own, so that the signal reaches the tool and not the test program.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Redirected before execl, as the tool inherits the open standard output.
        std::freopen(lines.c_str(), "w", stdout);
        execl(RPGPLAY_BUILD_TOOL, RPGPLAY_BUILD_TOOL, "--watch", RPGPLAY_DEMO_SOURCE,
              (folder / "demo.rpg").c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit leaves without running the test program's own cleanup
        // in the child.
        _exit(127);
    }
    for (int i = 0; i < 500 && fileContents(lines).find("built ") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // An expectation, not an assertion, so that the child is still signalled and waited for when
    // it fails.
    EXPECT_NE(fileContents(lines).find("built " + (folder / "demo.rpg").string() + " in "),
              std::string::npos)
        << fileContents(lines);
    ::kill(pid, SIGINT);
    int raw = 0;
    ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
    // A process killed by SIGINT would not count as exited, so this shows that the tool handles
    // the signal itself.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);

    ProgramRun alone = runProgram(RPGPLAY_BUILD_TOOL, {"--play", RPGPLAY_DEMO_SOURCE, "x.rpg"});
    EXPECT_EQ(alone.exitCode, 2) << "--play needs --watch";
}

TEST(WatchCommand, PlayStartsThePlayerBesideTheToolAndEndsWithIt) {
    TempFolder folder("watch-play");
    // The build tool copied beside a stand-in player that writes down its arguments and ends,
    // as a player whose window is closed does.
    const fs::path tool = folder / "bin/rpgplay-build";
    fs::create_directories(tool.parent_path());
    // The tool looks for the player beside itself, so a copy in bin/ starts the script and not a
    // real player.
    fs::copy_file(RPGPLAY_BUILD_TOOL, tool);
    const fs::path said = folder / "player-arguments.txt";
    const std::string player =
        folder.write("bin/rpgplay", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" +
                                        said.string() + "'\n");
    // The script needs the right to execute before the tool can start it.
    fs::permissions(player, fs::perms::owner_all);
    // The space in the name shows whether the path stays whole: split by a shell, it would take
    // two lines in the script's output.
    const std::string archive = (folder / "a game.rpg").string();

    // Returns without a signal because the script ends at once, and the watch ends with its
    // player.
    ProgramRun run = runProgram(tool.string(), {"--watch", "--play", RPGPLAY_DEMO_SOURCE, archive});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("built " + archive + " in "), std::string::npos) << run.out;
    EXPECT_EQ(fileContents(said), "--watch\n--\n" + archive + "\n")
        << "one argument each, no shell";

    // A player that fails ends the watch with status 1; one that cannot start, with 2.
    folder.write("bin/rpgplay", "#!/bin/sh\nexit 3\n");
    // The player's own status, 3, appears only in the message; the tool itself ends with 1.
    run = runProgram(tool.string(), {"--watch", "--play", RPGPLAY_DEMO_SOURCE, archive});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the player ended with status 3"), std::string::npos) << run.err;
    fs::permissions(player, fs::perms::owner_read | fs::perms::owner_write);
    // The script can no longer be executed, and the PATH set here keeps an rpgplay installed
    // elsewhere from being found in its place.
    run = runProgram("env", {"PATH=/nonexistent", tool.string(), "--watch", "--play",
                             RPGPLAY_DEMO_SOURCE, archive});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot start rpgplay"), std::string::npos) << run.err;
}

} // namespace
