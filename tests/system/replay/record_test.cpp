// A session recorded from a window whose clock runs unevenly, with keys at odd moments, plays
// again under the replay to exactly the same state.

#include "io/lump.hpp"
#include "replay_run.hpp"
#include "support/archive_fixture.hpp"
#include "support/program_run.hpp"
#include "ui/offscreen_window.hpp"
#include "ui/recording_window.hpp"
#include "ui/ui_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::unique_ptr<RPG> loadDemo() {
    return fixture::loadFile(RPGPLAY_DEMO);
}

using RecordingTestWindow = Recording<ui_test::TestWindow>;

TEST(RecordedSession, PlaysAgainToTheSameState) {
    // The replay seeds with the same 1 just before its own loadDemo. Loading or ticking that drew
    // from rand in a different order would send the two games apart.
    std::srand(1);
    auto recordedGame = loadDemo();
    TempFolder folder("record");
    // Folder and game are declared before the window, so they outlive it: the recorder is given a
    // path in the folder and the window a raw pointer to the game.
    RecordingTestWindow window(ScriptRecorder((folder / "session.txt").string(), "demo.rpg"),
                               recordedGame.get());
    // The idle callback every 5 to 40 ms; keys (some the window ignores) every so often.
    struct Key {
        bool special;
        int code;
    };
    const Key keys[] = {{false, '\r'},
                        {true, arrowKey::up},
                        {true, arrowKey::up},
                        {false, 'x'},
                        {true, arrowKey::right},
                        {true, arrowKey::right},
                        {false, ' '},
                        {true, arrowKey::down},
                        {true, arrowKey::left},
                        {false, '\n'},
                        {false, 'i'},
                        {true, arrowKey::right},
                        {false, '\r'}};
    // A fixed seed makes the uneven clock the same in each run, so a failure can be repeated.
    unsigned step = 12345;
    std::size_t next = 0;
    for (int call = 0; call < 400; ++call) {
        // Unsigned arithmetic wraps without undefined behaviour. The time step is taken from bit
        // 16 upwards, as the low bits of such a generator repeat after short periods; the
        // remainder 0 to 35 plus 5 gives the 5 to 40 ms.
        step = step * 1103515245u + 12345u;
        window.now += 5 + static_cast<int>((step >> 16) % 36);
        // A key takes the place of an idle call at calls 11, 34, 57 and so on. The 13th and last
        // falls on call 287, which leaves 112 idle calls for movement to play out.
        if (call % 23 == 11 && next < std::size(keys)) {
            const Key& key = keys[next++];
            if (key.special) {
                window.specialKeys(key.code, 0, 0);
            } else {
                window.keyboard(static_cast<unsigned char>(key.code), 0, 0);
            }
        } else {
            window.main();
        }
    }
    ASSERT_EQ(next, std::size(keys));
    // The window's state at this moment becomes the script's ending, so nothing may advance the
    // window between here and the comparisons below.
    const std::string script = window.recorder.script(window.state);
    EXPECT_NE(script.find("press right\n"), std::string::npos) << script;
    EXPECT_EQ(script.find("press x"), std::string::npos) << "ignored keys are left out";
    EXPECT_NE(script.find("press iso\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\nexpect party "), std::string::npos) << script;

    std::istringstream in(script);
    std::vector<ScriptCommand> commands;
    ScriptError bad;
    ASSERT_TRUE(readScript(in, commands, bad)) << bad.line << ": " << bad.message;
    std::srand(1);
    auto replayedGame = loadDemo();
    OffscreenWindow replayed(replayedGame.get(), nullptr);
    int line = 0;
    std::string failure;
    EXPECT_EQ(runScript(replayed, commands, {}, line, failure), REPLAY_PASSED)
        << line << ": " << failure << "\n"
        << script;
    EXPECT_EQ(replayed.state.partyPosition, window.state.partyPosition);
    EXPECT_EQ(replayed.state.mode, window.state.mode);
    EXPECT_EQ(replayed.tickCount, window.tickCount);
    EXPECT_EQ(replayed.viewMode, window.viewMode);
    // The figures' positions show a drift in ticks or random numbers that the party's own position
    // could miss.
    for (unsigned i = 0; i < 20; ++i) {
        const NPCLocation* a = replayedGame->getMap(0)->npcLocations.at(i);
        const NPCLocation* b = recordedGame->getMap(0)->npcLocations.at(i);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->x, b->x) << "placement " << i;
        EXPECT_EQ(a->y, b->y) << "placement " << i;
    }
}

TEST(RecordedSession, AScriptThatCannotBeWrittenIsReported) {
    ScriptRecorder recorder("/nonexistent-folder/session.txt", "demo.rpg");
    std::string error;
    EXPECT_FALSE(recorder.start(&error));
    EXPECT_NE(error.find("cannot write /nonexistent-folder/session.txt"), std::string::npos)
        << error;
}

TEST(RecordedSession, APlantedLinkAtTheScriptIsReplacedNotWrittenThrough) {
    TempFolder folder("record-link");
    const std::string victim = folder.write("victim.txt", "keep me");
    const std::filesystem::path script = folder / "session.txt";
    std::filesystem::create_symlink(victim, script);
    ScriptRecorder recorder(script.string(), "demo.rpg");
    std::string error;
    ASSERT_TRUE(recorder.start(&error)) << error;
    State state;
    ASSERT_TRUE(recorder.save(state));
    // is_symlink looks at the name itself without following it, so this holds only if the link is
    // gone; the victim's text then shows that neither start nor save wrote through it.
    EXPECT_FALSE(std::filesystem::is_symlink(script));
    std::ifstream in(victim);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep me");
}

} // namespace
