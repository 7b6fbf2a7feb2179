// Replay scripts: how lines are read, and the replay tool on the demo game and its
// walkthrough.

#include "replay_script.hpp"
#include "support/archive_fixture.hpp"
#include "support/program_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Tests replay scripts at two levels. The first tests hand text straight to readScript and look at
// the commands or the ScriptError it fills in. The others write a script to a temporary folder, or
// take a ready one, and run the replay tool on a game archive, judging it by exit code, output and
// error text. In the runs here, 0 goes with a script that held to its end, 1 with an expectation
// or walk that failed during play, and 2 with a script refused before its first tick.
std::vector<ScriptCommand> commandsOf(const std::string& text, ScriptError* error = nullptr) {
    std::istringstream in(text);
    std::vector<ScriptCommand> commands;
    ScriptError ignored;
    bool read = readScript(in, commands, error ? *error : ignored);
    // Whether the caller passed an error object also says what should happen: without one the text
    // must read cleanly, with one readScript must return false.
    EXPECT_EQ(read, error == nullptr) << text;
    return commands;
}

TEST(ReplayScript, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    // The quoted line is the awkward one. It ends in \r\n while the others end in \n, and it has a
    // # inside its quotes, so neither a stray carriage return nor a cut at the # may show up in
    // the text compared below.
    const auto commands = commandsOf("# a walk\n"
                                     "\n"
                                     "press action   # talk\n"
                                     "walk left 3\n"
                                     "wait 0\n"
                                     "shot gate-1.png\n"
                                     "expect mode text\n"
                                     "expect map 2\n"
                                     "expect party -1 4\n"
                                     "expect facing down\n"
                                     "expect tag 7 off\n"
                                     "expect text \"Say \\\"hi\\\" # not a comment\"\r\n"
                                     "expect npc 299 at 3 4\n"
                                     "press zoom-in-little\n");
    // Fourteen lines give twelve commands, since the comment line and the blank line leave nothing
    // behind. The assertion stops the test here on a wrong count, before the fixed indexes below
    // could run past the end.
    ASSERT_EQ(commands.size(), 12u);
    using C = ScriptCommand;
    EXPECT_EQ(commands[0].kind, C::PRESS);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[0].key, Command::ACTION);
    EXPECT_EQ(commands[1].kind, C::WALK);
    // A walk keeps its direction in number and its step count in x. Both are 3 here, as left is
    // direction 3 and the walk is three steps long.
    EXPECT_EQ(commands[1].number, 3); // left
    EXPECT_EQ(commands[1].x, 3);
    EXPECT_EQ(commands[3].text, "gate-1.png");
    // Party coordinates may be negative, unlike the counts of walk and wait.
    EXPECT_EQ(commands[6].x, -1);
    EXPECT_EQ(commands[8].on, false);
    EXPECT_EQ(commands[9].kind, C::EXPECT_TEXT);
    EXPECT_EQ(commands[9].text, "Say \"hi\" # not a comment");
    // 299 is accepted here while the table of bad lines below has 300 refused, which pins the
    // upper limit of placement numbers from both sides.
    EXPECT_EQ(commands[10].number, 299);
    EXPECT_EQ(commands[11].key, Command::ZOOM_IN_LITTLE);
}

TEST(ReplayScript, ABadLineIsReportedWithItsNumberAndWhy) {
    // One line that must be refused, and a fragment its message must contain. A fragment is
    // enough, so the rest of the wording can change without touching the table.
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"jump up", "no command jump"},
        {"press escape", "no key escape"},
        {"press", "expected \"press KEY\""},
        {"walk north 2", "no direction north"},
        {"walk up 0", "the number of steps must be a number from 1"},
        {"walk up 2x", "not 2x"},
        {"wait -1", "the number of ticks must be a number from 0"},
        {"wait 99999999999", "the number of ticks"},
        {"shot ../escape", "a shot's name is"},
        {"shot .hidden", "a shot's name is"},
        {"expect mode menu", "no mode menu"},
        {"expect tag 1 on", "a tag number must be a number from 2"},
        {"expect tag 3 maybe", "a tag is on or off"},
        {"expect text unquoted", "expect text"},
        {"expect text \"open", "no closing"},
        {"expect npc 300 at 1 1", "an NPC placement number"},
        {"expect npc 3 on 1 1", "expect npc N at X Y"},
        {"expect npc 3 vanished", "expect npc N gone"},
        {"walk-until battle north-south 5", "two directions, such as left-right"},
        {"walk-until battle left 5", "two directions"},
        {"walk-until rain up-down 5", "walk-until battle DIR-DIR N"},
        {"walk-until battle up-down 0", "the number of steps must be a number from 1"},
        {"expect weather rain", "no expectation weather"},
        {"expect Map 3", "no expectation Map (mode, map, party, facing, tag, text or npc)"},
        {"expect text \"a\" b", "expected \"expect text \\\"...\\\"\""},
        {"expect map", "expected \"expect map N|NAME\""},
        {"\"press\" action", "not with text"},
        {"press \x1b[2J", "no key \\x1B[2J"},
    };
    for (const Case& c : cases) {
        ScriptError error;
        commandsOf(std::string("press action\n\n") + c.line + "\nwait 1\n", &error);
        EXPECT_EQ(error.line, 3) << c.line;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.line << ": " << error.message;
    }
}

// Runs the replay tool on the demo archive with a script given as text. GoogleTest builds a new
// fixture object for each test, so tests do not share a folder. Within a test, replay() writes
// under the same name, script.txt, which is the path the expected messages start with.
class ReplayTool : public ::testing::Test {
  protected:
    ProgramRun replay(const std::string& script, std::initializer_list<std::string> more = {}) {
        // The order matters to the calls below: archive, script, then options. {"--trace"} makes
        // three words, and {"--shots", folder} makes four.
        std::vector<std::string> words = {RPGPLAY_DEMO, folder.write("script.txt", script)};
        words.insert(words.end(), more.begin(), more.end());
        // Up to two options follow the archive and the script.
        switch (words.size()) {
        // A braced list has its length fixed in the source, so each possible count of words needs
        // a call of its own. The last case reads words[3], which is why callers pass two options
        // at most.
        case 2:
            return runProgram(RPGPLAY_REPLAY, {words[0], words[1]});
        case 3:
            return runProgram(RPGPLAY_REPLAY, {words[0], words[1], words[2]});
        default:
            return runProgram(RPGPLAY_REPLAY, {words[0], words[1], words[2], words[3]});
        }
    }

    TempFolder folder{"replay"};
};

TEST(DemoWalkthrough, ReachesTheEndWithEveryExpectationHeld) {
    ProgramRun run = runProgram(RPGPLAY_REPLAY, {RPGPLAY_DEMO, RPGPLAY_WALKTHROUGH});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Without --trace a script that holds prints nothing at all.
    EXPECT_EQ(run.out, "");
}

TEST(DemoWalkthrough, TracesTheSameBytesEveryRun) {
    ProgramRun first = runProgram(RPGPLAY_REPLAY, {RPGPLAY_DEMO, RPGPLAY_WALKTHROUGH, "--trace"});
    ProgramRun second = runProgram(RPGPLAY_REPLAY, {RPGPLAY_DEMO, RPGPLAY_WALKTHROUGH, "--trace"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Two empty traces would also be equal, so a minimum size makes sure there is something to
    // compare.
    EXPECT_GT(first.out.size(), 10000u);
    EXPECT_EQ(first.out, second.out);
}

TEST_F(ReplayTool, TracesOneLinePerTickWithTheStateAScriptCanExpect) {
    // Only waiting moves the clock in this script: wait 2 gives ticks 1 and 2, wait 1 gives tick
    // 3, and the key presses add no lines. The first press leaves the title, so tick 1 is already
    // on the map. Pressing left turns the party without moving it, and the next press opens the
    // text. Tile 10 10 is pixel 200,200, as a tile is 20 pixels wide.
    ProgramRun run =
        replay("press action\nwait 2\npress left\npress action\nwait 1\n", {"--trace"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "tick 1 mode map map 0 party 10 10 at 200,200 facing up\n"
                       "tick 2 mode map map 0 party 10 10 at 200,200 facing up\n"
                       "tick 3 mode text map 0 party 10 10 at 200,200 facing left text 4 "
                       "\"Fancy a practice bout, friend? My slimes could use the exercise!\" "
                       "choice 1\n");
}

TEST_F(ReplayTool, TheFirstFailedExpectationIsReportedAtItsLine) {
    const std::string script = "press action\n"
                               "expect party 10 10\n"
                               "walk up 1\n"
                               "# the party went up, not down\n"
                               "expect party 10 11\n"
                               "expect mode battle\n";
    ProgramRun run = replay(script);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              (folder / "script.txt").string() + ":5: expected party 10 11, got party 10 9\n");

    // Something stands to the left of the start tile, so the very first step fails and the party
    // is still on 10 10.
    ProgramRun blocked = replay("press action\nwalk left 1\n");
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_NE(blocked.err.find(":2: expected to walk left (step 1 of 1), got blocked at 10 10"),
              std::string::npos)
        << blocked.err;

    ProgramRun text = replay("press action\npress left\npress action\nexpect text \"Halt!\"\n");
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_NE(text.err.find(":4: expected text \"Halt!\", got text \"Fancy a practice bout"),
              std::string::npos)
        << text.err;
}

TEST_F(ReplayTool, ABadLineStopsTheScriptBeforeItRuns) {
    ProgramRun run = replay("press action\nexpect party 1 1\nhop\n", {"--trace"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "") << "nothing was played";
    EXPECT_EQ(run.err, (folder / "script.txt").string() +
                           ":3: no command hop (press, walk, walk-until, wait, shot or expect)\n");
}

// Maps and tags by the names the archive holds; what the game does not have stops the script
// before it runs, saying what there is.
TEST_F(ReplayTool, SpeaksOfMapsTagsAndPlacementsAsTheGameHasThem) {
    // Names and numbers are both accepted. Hidden and gone are different states: placement 2 is on
    // the map but not shown, while placement 299 is not there at all.
    ProgramRun run = replay("press action\n"
                            "expect map \"Brookhollow\"\n"
                            "expect tag \"Quest accepted\" off\n"
                            "expect npc 0 at 22 8\n"
                            "expect npc 2 hidden\n"
                            "expect npc 299 gone\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;

    // The lists are spelled out in full because the loop below compares the whole error text, not
    // a part of it.
    const std::string tags = "this game has tags 2-7: 2 \"Quest accepted\", 3 \"Got an apple\", 4 "
                             "\"Stranger in meadow\", 5 \"Lantern on the grass\", 6 \"Lantern "
                             "found\", 7 \"Practice bout\"";
    const std::string maps = "this game has maps 0-2: 0 \"Brookhollow\", 1 \"The Elder's House\", "
                             "2 \"Whispering Meadow\"";
    struct Case {
        const char* line;
        std::string says;
    } cases[] = {
        {"expect tag 9 on", "no tag 9; " + tags},
        {"expect tag \"Lantern\" on", "no tag \"Lantern\"; " + tags},
        {"expect map 3", "no map 3; " + maps},
        {"expect map Meadow", "no map \"Meadow\"; " + maps},
    };
    for (const Case& c : cases) {
        ProgramRun bad = replay(std::string("press action\nwait 1\n") + c.line + "\n", {"--trace"});
        EXPECT_EQ(bad.exitCode, 2) << c.line;
        EXPECT_EQ(bad.out, "") << "nothing was played";
        EXPECT_EQ(bad.err, (folder / "script.txt").string() + ":3: " + c.says + "\n");
    }

    // The map and the placement exist, so this script is accepted and fails only in play, with 1
    // instead of 2.
    ProgramRun shown = replay("press action\nexpect npc 0 hidden\n");
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_NE(shown.err.find(":2: expected npc 0 hidden, got npc 0 at 22 8\n"), std::string::npos)
        << shown.err;
    ProgramRun there = replay("press action\nexpect npc 2 gone\n");
    EXPECT_EQ(there.exitCode, 1);
    EXPECT_NE(there.err.find(":2: expected no npc 2 on map 0, got npc 2 at"), std::string::npos)
        << there.err;
}

// The tutorial's game from the title to its tall grass, where random battles start.
const std::string toTheTallGrass = "press action\nwalk up 2\nwalk up 3\npress action\n"
                                   "press action\npress action\nwalk down 3\nwalk down 4\n"
                                   "walk right 4\npress right\npress action\npress action\n"
                                   "press action\nwalk up 2\n";

TEST_F(ReplayTool, AWalkThatMeetsABattleSaysSoAtThatStep) {
    std::string script = toTheTallGrass + "walk up 1\n";
    for (int i = 0; i < 6; ++i) {
        script += "walk up 3\nwalk down 3\n";
    }
    ProgramRun run =
        runProgram(RPGPLAY_REPLAY, {RPGPLAY_TUTORIAL, folder.write("grass.txt", script)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, (folder / "grass.txt").string() +
                           ":17: expected to walk down (step 1 of 3), got mode battle on that "
                           "step\n");

    ProgramRun none =
        runProgram(RPGPLAY_REPLAY,
                   {RPGPLAY_TUTORIAL,
                    folder.write("none.txt", toTheTallGrass + "walk-until battle up-down 2\n")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, (folder / "none.txt").string() +
                            ":15: expected a battle within 2 steps walking up-down, got none\n");
}

// The demo's maps 0 to 2 and a map 4 that one tilemap lump adds: map 3 is an empty map that N
// and P step through like any other, and the title, the walking scene and the keys cope with it.
TEST_F(ReplayTool, NextAndPreviousMapStepByOneAcrossAMapNoLumpDescribes) {
    std::ifstream in(RPGPLAY_DEMO, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them this would declare
    // a function instead of a vector.
    fixture::Bytes archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(archive.empty());
    // Two words give the size, 20 by 12, and 720 bytes follow, three for each of the 240 tiles.
    const fixture::Bytes tilemap = fixture::concat(
        {fixture::bsaveHeader(), fixture::words({20, 12}), fixture::filled(20 * 12 * 3, 1)});
    const fixture::Bytes extra = fixture::oneLump("4.T", tilemap);
    archive.insert(archive.end(), extra.begin(), extra.end());
    const std::filesystem::path path = folder / "gap.rpg";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the tool opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()),
               static_cast<std::streamsize>(archive.size()));
    // Next runs 0, 1, 2, 3, 4 and then wraps to 0, but previous on map 0 stays on 0. Four more
    // steps lead back to 4, and previous then crosses the empty map 3 from the other side. The
    // wait and the shot on map 3 make the tool run and draw it, not just pass through.
    const std::string script = "press action\n"
                               "press next-map\nexpect map 1\n"
                               "press next-map\nexpect map 2\n"
                               "press next-map\nexpect map 3\nexpect mode map\nwait 4\n"
                               "shot empty\n"
                               "press next-map\nexpect map 4\n"
                               "press next-map\nexpect map 0\n"
                               "press previous-map\nexpect map 0\n"
                               "press next-map\npress next-map\npress next-map\npress next-map\n"
                               "expect map 4\n"
                               "press previous-map\nexpect map 3\n"
                               "press previous-map\nexpect map 2\n";
    ProgramRun run = runProgram(RPGPLAY_REPLAY, {path.string(), folder.write("gap.txt", script),
                                                 "--shots", (folder / "shots").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(std::filesystem::exists(folder / "shots/empty.png"));
}

TEST_F(ReplayTool, ShotsAreWrittenIntoTheirFolder) {
    // The first shot comes before any key, so it shows the title.
    ProgramRun run = replay("shot title\npress action\nwait 1\nshot village\n",
                            {"--shots", (folder / "shots").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // file_size throws when the file is missing, which also fails the test. The size is only a
    // lower bound and says nothing about what the picture shows.
    EXPECT_GT(std::filesystem::file_size(folder / "shots/title.png"), 1000u);
    EXPECT_GT(std::filesystem::file_size(folder / "shots/village.png"), 1000u);
}

} // namespace

namespace {

// The tutorial's own replay script plays its game to the end.
TEST(TutorialReplay, PlaysTheFirstGame) {
    ProgramRun run = runProgram(RPGPLAY_REPLAY, {RPGPLAY_TUTORIAL, RPGPLAY_TUTORIAL_PLAY});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The error text is checked as well as the exit code, so a run that ends well but complains on
    // the way fails too.
    EXPECT_EQ(run.err, "");
}

} // namespace
