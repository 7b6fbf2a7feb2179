/*
 * Makes the small game suspicious in one way at a time and checks the exact report of the build
 * tool. Each row of the table is built twice: plainly, where the build succeeds with one warning
 * and leaves an archive, and with --strict, where the same message is an error and no archive
 * appears. `prepare` applies the row's changes, writes the sources and returns the whole output
 * expected, whose form differs between the two runs. Two further tests cover the unchanged game
 * and the value stored for a condition that never holds.
 */
#include "small_game.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A change to the small game that still builds but plays wrong, and the warning it gives at the
// first line holding `at` in `file`.
struct Suspect {
    const char* what;
    // Applied in order, each to the first match in any file. `file` names where the warning must
    // appear, which need not be the file changed.
    std::vector<std::pair<const char*, const char*>> changes; // original, replacement
    const char* file;
    const char* at;
    const char* message;
};

void PrintTo(const Suspect& s, std::ostream* out) {
    *out << s.what;
}

// The whole output is compared, so a row's changes must cause exactly one warning. `at` is looked
// up after the changes and may therefore be text they bring in, as "box spare" is; numbers in
// `message` follow the changed text too, as (2, 1) follows "start field 2 1".
const Suspect suspects[] = {
    {"start walled in",
     {{"start field 1 2", "start field 2 1"}},
     "game.txt",
     "start field",
     "the start tile (2, 1) is walled in on every side: the party cannot move"},
    {"walking NPC walled in",
     {{"npc sign 3 2", "npc sign 2 1"}},
     "field.txt",
     "npc sign",
     "NPC 'sign' is meant to move, but (2, 1) is walled in on every side"},
    {"walking NPC without a speed",
     {{"  speed 10\n", ""}},
     "field.txt",
     "npc sign",
     "NPC 'sign' is meant to move, but its speed is 0: it jumps a whole tile every map update"},
    {"NPC on the start tile",
     {{"npc sign 3 2", "npc sign 1 2"}},
     "field.txt",
     "npc sign",
     "NPC 'sign' stands on the start tile"},
    {"two doors on one tile",
     {{"door out 1 1 to field home", "door out 1 1 to field home\ndoor back 1 1 to field home"}},
     "hut.txt",
     "door back",
     "doors 'out' and 'back' stand on the same tile (1, 1): only one of them can be used"},
    {"door to itself",
     {{"door home 0 0 to hut out", "door home 0 0 to field home\ndoor away 3 0 to hut out"}},
     "field.txt",
     "door home",
     "door 'home' leads to itself: stepping on it does nothing"},
    {"door into a walled-in tile",
     {{"  ,,,~", "  X,,~"}},
     "hut.txt",
     "door out",
     "door 'out' leads to a tile walled in on every side: the party cannot move after arriving"},
    {"sprite colour beyond its palette",
     {{"palette slime black green", "palette slime black"}},
     "game.txt",
     "enemy slime",
     "the picture of enemy 'slime' uses palette entry 1, but palette 'slime' gives only 1 colour: "
     "the missing entries show colour 0"},
    {"animation not defined",
     {{"  ~ water anim 1", "  ~ water anim 2"}},
     "field.txt",
     "  ~ water",
     "animation 2 is not defined, so tile 'water' will not move"},
    {"box never shown",
     {{"hero Robin", "box spare\n| Hm.\nhero Robin"}},
     "game.txt",
     "box spare",
     "box 'spare' is never shown: no NPC, jump or next names it"},
    {"inert NPC with a box",
     {{"  speed 10", "  speed 10\n  activation inert"}},
     "field.txt",
     "npc sign",
     "NPC 'sign' is inert, so its box 'hello' is never shown"},
    {"tag tested but never set",
     {{"choice1 \"Open\" set open", "choice1 \"Open\""}},
     "game.txt",
     "tag open",
     "tag 'open' is tested, but nothing sets or clears it"},
    {"tag never used",
     {{"tag open", "tag spare \"Spare\"\ntag open"}},
     "game.txt",
     "tag spare",
     "tag 'spare' is never used"},
    {"formation never fought",
     {{"formation-set meadow",
       "formation extra backdrop title\n  slime 10 10\nformation-set meadow"}},
     "game.txt",
     "formation extra",
     "formation 'extra' is never fought: no formation set or box names it"},
    {"formation set never used",
     {{"tag open", "formation-set spare frequency 5 slimes\ntag open"}},
     "game.txt",
     "formation-set spare",
     "formation set 'spare' is never used: no map's zones name it"},
    {"zone never drawn",
     {{"zone z meadow", "zone z meadow\nzone y meadow"}},
     "field.txt",
     "zone y",
     "zone 'y' is declared, but no cell of the map's zones holds it"},
};

class SuspectGame : public testing::TestWithParam<Suspect> {
  protected:
    // The sources with the case's changes, and the one line the warning should be.
    std::string prepare(const ScratchFolder& folder, bool strict) {
        SourceFiles files = smallGame();
        for (const auto& [original, replacement] : GetParam().changes) {
            replaceInSources(files, original, replacement);
        }
        writeSources(folder, files);
        // The tool reports paths below the folder it was given, so the expected text needs the
        // full path in this run's folder.
        std::filesystem::path file = folder.path() / GetParam().file;
        const std::string& text = files[GetParam().file];
        // Counted in the changed text, so lines a replacement adds above it are included.
        int line = lineOf(text, GetParam().at);
        std::string where = file.string() + ":" + std::to_string(line) + ":";
        // A plain run gives "FILE:12: warning: ..." with no column; a strict run gives "FILE:12:3:
        // ..." followed by the count line.
        if (!strict) {
            return where + " warning: " + GetParam().message + "\n";
        }
        // An error points at the line's first word.
        std::size_t start = text.find(GetParam().at);
        // Searches backwards for the newline that ends the previous line. None found means `at` is
        // on the first line, which starts at 0.
        std::size_t lineStart = text.rfind('\n', start);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        // Columns count from 1. In "ab\n  ~ water" the second line starts at 3 and its first word
        // at 5, so the column is 3.
        int column = static_cast<int>(text.find_first_not_of(' ', lineStart) - lineStart) + 1;
        return where + std::to_string(column) + ": " + GetParam().message + "\n1 error\n";
    }
};

TEST_P(SuspectGame, BuildsWithAWarningAtItsLine) {
    ScratchFolder folder("suspect");
    // Must come before the tool runs, since it also writes the sources.
    std::string expected = prepare(folder, false);
    ToolRun run = runBuildTool(folder.path(), folder.path() / "game.rpg");
    EXPECT_EQ(run.exitCode, 0);
    // An exact match, so a second warning fails the case as much as a missing one.
    EXPECT_EQ(run.errors, expected);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "game.rpg"));
}

TEST_P(SuspectGame, IsAnErrorWithStrict) {
    ScratchFolder folder("strict");
    std::string expected = prepare(folder, true);
    ToolRun run = runBuildTool(folder.path(), folder.path() / "game.rpg", "--strict");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, expected);
    // Nothing was built into this folder before, so an archive here could only come from the
    // failed run.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "game.rpg"));
}

INSTANTIATE_TEST_SUITE_P(Warnings, SuspectGame, testing::ValuesIn(suspects),
                         [](const auto& info) { return caseName(info.param.what); });

// The table rests on this: as the unchanged game gives no warning even with --strict, a warning in
// a row comes from that row's change.
TEST(BuildTool, StrictBuildsACleanGame) {
    ScratchFolder folder("clean");
    writeSources(folder, smallGame());
    ToolRun run = runBuildTool(folder.path(), folder.path() / "game.rpg", "--strict");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
}

TEST(BuildTool, AnNPCShownNeverIsHiddenForGood) {
    SourceFiles files = smallGame();
    // The archive is loaded again to read the stored tags from the first NPC of map 0, so the
    // condition replaced here must belong to that NPC.
    replaceInSources(files, "show-if not open", "show-if never");
    RPG rpg;
    std::string errors;
    ASSERT_TRUE(buildAndLoad(files, rpg, &errors)) << errors;
    // 0 would be "no condition", which always holds; -1 never does.
    EXPECT_EQ(rpg.getMap(0)->npcs[0]->getTag1(), -1);
    EXPECT_EQ(rpg.getMap(0)->npcs[0]->getTag2(), -1);
}

} // namespace
