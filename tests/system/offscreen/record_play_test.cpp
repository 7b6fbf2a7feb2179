// The real player records a session played with real key events under a private X server;
// the replay tool plays the script again and ends where the session ended.

#include "player_session.hpp"
#include "support/program_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RecordedPlay, PlaysAgainUnderTheReplayToWhereItEnded) {
    TempFolder folder("record-play");
    const std::string script = (folder / "session.txt").string();
    // The session runs the player with the archive as its one argument: a small launcher adds
    // the option.
    const std::string launcher = folder.write(
        "launch.sh", "#!/bin/sh\nexec '" RPGPLAY_BINARY "' --record '" + script + "' \"$1\"\n");
    chmod(launcher.c_str(), 0755);
    {
        PlayerSession session(launcher, SCREENSHOT_DIR);
        ASSERT_NO_FATAL_FAILURE(session.start(RPGPLAY_DEMO));
        // Keys in quick succession and with pauses, some while the party is still gliding.
        for (const char* key : {"Return", "Up", "Left", "Left", "Return", "Down", "Return"}) {
            ASSERT_NO_FATAL_FAILURE(session.press(key, 250));
        }
        for (const char* key : {"Right", "Right", "Right", "Down", "Down"}) {
            ASSERT_NO_FATAL_FAILURE(session.press(key, 60));
        }
        ASSERT_NO_FATAL_FAILURE(session.press("Return", 600));
        // Ending the session asks the player to stop; it writes the script's ending first.
    }
    const std::string recorded = slurp(script);
    EXPECT_NE(recorded.find("press action\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("press left\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("expect party "), std::string::npos) << recorded;
    ProgramRun replay = runProgram(RPGPLAY_REPLAY, {RPGPLAY_DEMO, script});
    EXPECT_EQ(replay.exitCode, 0) << replay.err << recorded;
}

} // namespace
