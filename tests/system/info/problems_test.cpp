/*
 * Breaks one thing at a time in the complete InfoFixture game and checks that the inspector
 * reports that problem and no other, by kind and place. One parameterized suite changes fields
 * before the game is written out; the other appends lumps to the finished archive. Separate tests
 * cover what must not be reported, the wording for zones, stray bytes at the end and the effect of
 * lump order on record sizes. Since the suites demand exactly one problem, a new check that fires
 * on the untouched fixture makes all their cases fail.
 */
#include "info_fixture.hpp"
#include "inspect_archive.hpp"
#include "support/archive_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<Problem> problemsOf(const std::vector<unsigned char>& bytes) {
    // Comes before the inspection, so the archive has been handed over even if inspectBytes then
    // crashes.
    fixture::recordArchive(bytes);
    return inspectBytes(bytes, "game.rpg").problems;
}

// Gives one line for each problem, so that a wrong count shows which problems were unexpected.
std::string describe(const std::vector<Problem>& problems) {
    std::string text;
    for (const Problem& p : problems) {
        text += "[" + p.kind + "] " + p.where + ": " + p.message + "\n";
    }
    return text;
}

TEST(InfoProblems, CompleteGameHasNone) {
    InfoFixture game;
    std::vector<Problem> problems = problemsOf(game.bytes());
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

// "start_map_0": the kind of problem and the case's position, as a test name.
template <class Case> std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.kind;
    for (char& c : name) {
        if (c == '-') {
            c = '_';
        }
    }
    // Kinds repeat, and GoogleTest refuses duplicate test names, so the index tells them apart:
    // the first two cases become start_map_0 and start_map_1.
    return name + "_" + std::to_string(info.index);
}

struct ReferenceCase {
    const char* kind;
    const char* where;
    // Gets a fresh fixture and must leave exactly one broken reference in it.
    std::function<void(InfoFixture&)> breakIt;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReferenceCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ReferenceCase& c, std::ostream* out) {
    *out << c.kind << " at " << c.where;
}

class InfoReferenceProblem : public testing::TestWithParam<ReferenceCase> {};

TEST_P(InfoReferenceProblem, IsTheOnlyProblemReportedAtItsPlace) {
    InfoFixture game;
    // Has to come before bytes(), which writes out the fields as they are at that moment.
    GetParam().breakIt(game);
    std::vector<Problem> problems = problemsOf(game.bytes());
    // ASSERT stops here on a wrong count, because the lines below read element 0.
    ASSERT_EQ(problems.size(), 1u) << describe(problems);
    EXPECT_EQ(problems[0].kind, GetParam().kind);
    EXPECT_EQ(problems[0].where, GetParam().where);
    EXPECT_FALSE(problems[0].message.empty());
}

// Many values sit just past the valid range: startX 4 on a map 4 wide, or startMap 1 with only map
// 0. Formation set entries and enemy slots are stored one higher than their target, so with one
// record 1 is valid and 2 is the first bad value. A case's position is part of its test name, so
// inserting one renames those after it.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, InfoReferenceProblem,
    testing::Values(
        ReferenceCase{"start-map", "general data", [](InfoFixture& g) { g.general.startMap = 1; }},
        ReferenceCase{"start-map", "general data", [](InfoFixture& g) { g.general.startMap = -1; }},
        ReferenceCase{"start-tile", "general data", [](InfoFixture& g) { g.general.startX = 4; }},
        ReferenceCase{"start-tile", "general data", [](InfoFixture& g) { g.general.startY = -1; }},
        ReferenceCase{"title-backdrop", "general data",
                      [](InfoFixture& g) { g.general.titleBackdrop = 1; }},
        ReferenceCase{"map-tileset", "map 0", [](InfoFixture& g) { g.map().tileset = 1; }},
        ReferenceCase{"map-tileset", "map 0", [](InfoFixture& g) { g.tilesets = 0; }},
        ReferenceCase{"npc-picture", "map 0 NPC 0",
                      [](InfoFixture& g) { g.map().npcs[0]->picture = 1; }},
        ReferenceCase{"npc-palette", "map 0 NPC 0",
                      [](InfoFixture& g) { g.map().npcs[0]->palette = -1; }},
        ReferenceCase{"npc-textbox", "map 0 NPC 0",
                      [](InfoFixture& g) { g.map().npcs[0]->textbox = 2; }},
        ReferenceCase{"placement-npc", "map 0 placement 7",
                      [](InfoFixture& g) { g.map().npcLocations[7]->setID(1); }},
        ReferenceCase{"door-map", "map 0 door 0 link 0",
                      [](InfoFixture& g) { g.map().doors[0].links[0].destMap = 1; }},
        ReferenceCase{"door-door", "map 0 door 0 link 0",
                      [](InfoFixture& g) { g.map().doors[0].links[0].destDoor = 100; }},
        ReferenceCase{"door-outside-map", "map 0 door 0 link 0",
                      [](InfoFixture& g) {
                          // The link now leads to door 1, a valid door number, so only that door's
                          // position can be at fault. Columns run from 0 to 3, which makes 4 the
                          // first one outside.
                          g.map().doors[0].links[0].destDoor = 1;
                          g.map().doors[1].setX(4); // the map is 4 wide
                      }},
        ReferenceCase{"zone-formation-set", "map 0 zones",
                      [](InfoFixture& g) {
                          // Zone 3 stands for formation set 2, while only set 0 exists. Both tiles
                          // have the same zone, so they are reported together as one problem.
                          g.map().zones.row(0)[0] = 3;
                          g.map().zones.row(2)[3] = 3;
                      }},
        ReferenceCase{"formation-set-formation", "formation set 0 entry 4",
                      [](InfoFixture& g) { g.formationSet.formations[4] = 2; }},
        ReferenceCase{"formation-enemy", "formation 0 slot 3",
                      [](InfoFixture& g) { g.formation.enemies[3] = 2; }},
        ReferenceCase{"formation-backdrop", "formation 0",
                      [](InfoFixture& g) { g.formation.backdrop = 1; }},
        ReferenceCase{"enemy-picture", "enemy 0", [](InfoFixture& g) { g.enemy.picture = 1; }},
        ReferenceCase{"enemy-picture", "enemy 0", [](InfoFixture& g) { g.enemy.size = 1; }},
        ReferenceCase{"enemy-picture", "enemy 0", [](InfoFixture& g) { g.enemy.size = 3; }},
        ReferenceCase{"enemy-palette", "enemy 0", [](InfoFixture& g) { g.enemy.palette = 1; }},
        ReferenceCase{"textbox-jump", "text box 1",
                      [](InfoFixture& g) {
                          // The jump is checked only if its condition can hold, so both fields are
                          // needed. The boxes are 0 and 1, which makes 2 the first number that
                          // does not exist.
                          g.textboxes[1].jumpConditional = -1;
                          g.textboxes[1].jumpParameter = 2;
                      }},
        ReferenceCase{"textbox-next", "text box 0",
                      [](InfoFixture& g) { g.textboxes[0].nextTextbox = 2; }},
        ReferenceCase{"textbox-backdrop", "text box 0",
                      [](InfoFixture& g) { g.textboxes[0].backdrop = 2; }},
        ReferenceCase{"textbox-formation", "text box 1",
                      [](InfoFixture& g) {
                          // A battle conditional of 0 never holds and would hide the bad
                          // formation. The formation number here is not raised by one: 0 is the
                          // only formation, so 1 is already out of range.
                          g.textboxes[1].battleConditional = 5;
                          g.textboxes[1].enemyFormation = 1;
                      }},
        ReferenceCase{"hero-walkabout", "hero 0",
                      [](InfoFixture& g) { g.hero.walkaboutSprite = 1; }},
        ReferenceCase{"hero-walkabout", "hero 0", [](InfoFixture& g) { g.withHero = false; }},
        ReferenceCase{"no-master-palette", "archive",
                      [](InfoFixture& g) { g.withMasterPalette = false; }},
        ReferenceCase{"no-font", "archive", [](InfoFixture& g) { g.withFont = false; }},
        ReferenceCase{"hero-palette", "hero 0",
                      [](InfoFixture& g) { g.hero.walkaboutPalette = 1; }}),
    caseName<ReferenceCase>);

// Numbers that play never follows are not references.
TEST(InfoProblems, ReferencesThatPlayNeverFollowsAreNotChecked) {
    InfoFixture game;
    game.map().npcs[0]->textbox = 0;                    // no text box
    game.map().npcLocations[8]->setID(-1);              // an empty slot
    game.map().doors[5].links.emplace_back(0, 9, 0, 0); // on a disabled door
    // A negative entry counts as empty just as 0 does.
    game.formationSet.formations[1] = -4;               // an empty entry
    game.formation.enemies[1] = 0;                      // an empty slot
    // The number 30 is past both text boxes and the single formation, so following any of these
    // three references would give a problem. The conditionals of 0 are what keeps them out of the
    // report.
    Textbox& box = game.textboxes[1];
    box.jumpConditional = 0; // never holds
    box.jumpParameter = 30;
    box.battleConditional = 0;
    box.enemyFormation = 30;
    box.jumpAfterConditional = 0;
    box.nextTextbox = 30;
    // The reverse of the box above: here the condition does hold, but the target itself says that
    // there is nowhere to go.
    game.textboxes[0].jumpConditional = -1;
    game.textboxes[0].jumpParameter = -1; // no jump
    std::vector<Problem> problems = problemsOf(game.bytes());
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

TEST(InfoProblems, ZoneProblemCountsTilesAndNamesTheFirst) {
    InfoFixture game;
    // Zone 9 stands for formation set 8. The tiles are (1, 2) and (3, 2), and the message must
    // name the one further left.
    game.map().zones.row(2)[1] = 9;
    game.map().zones.row(2)[3] = 9;
    std::vector<Problem> problems = problemsOf(game.bytes());
    ASSERT_EQ(problems.size(), 1u) << describe(problems);
    // The whole text is compared, so a change to the wording has to be made here too. It shows
    // both numbers, the zone as stored and the set it stands for.
    EXPECT_EQ(problems[0].message,
              "formation set 8 does not exist (1 formation sets): zone 9 on 2 tiles, first at "
              "(1, 2)");
}

struct LumpCase {
    const char* name;
    const char* kind;
    // Runs on an archive that already holds the fixture's lumps, so what it adds comes last. If it
    // adds several, the problem must be reported at a lump called `name`.
    std::function<void(ArchiveWriter&)> addLumps;
};

void PrintTo(const LumpCase& c, std::ostream* out) {
    *out << c.name;
}

// A suite of its own, because a parameterized fixture class has a single parameter type.
class InfoLumpProblem : public testing::TestWithParam<LumpCase> {};

TEST_P(InfoLumpProblem, NamesTheLaterLump) {
    InfoFixture game;
    ArchiveWriter archive = game.archive();
    GetParam().addLumps(archive);
    std::vector<Problem> problems = problemsOf(archive.bytes());
    ASSERT_EQ(problems.size(), 1u) << describe(problems);
    EXPECT_EQ(problems[0].kind, GetParam().kind);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the text begins with this prefix. The offset itself is left open, as it depends on the sizes
    // of the fixture's lumps.
    EXPECT_EQ(
        problems[0].where.rfind(std::string("lump \"") + GetParam().name + "\" at offset ", 0), 0u)
        << problems[0].where;
}

std::vector<unsigned char> zeros(std::size_t n) {
    return std::vector<unsigned char>(n, 0);
}

// A layer lump as stored: header, width, height and zero cells.
std::vector<unsigned char> layerBytes(short width, short height) {
    Lump lump = Lump::inMemory();
    lump.writeBSAVE(0);
    lump << width << height;
    std::vector<unsigned char> bytes = lump.bytes();
    // A width or height of 0 adds no cells and leaves header and dimensions alone. A 4 x 3 layer
    // takes 7 bytes of header, 4 of dimensions and 12 of cells, 23 in all.
    bytes.resize(bytes.size() + std::max(0, width * height));
    return bytes;
}

// Where addLump gets a third argument, it is the size the lump declares, whatever data it has: 50
// bytes declared with 10 present is cut short, and -5 is no size at all. The lump 2.N holds a
// 7-byte header and 29 bytes, one less than an NPC record.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, InfoLumpProblem,
    testing::Values(LumpCase{"README", "cut-short",
                             [](ArchiveWriter& a) { a.addLump("README", zeros(10), 50); }},
                    LumpCase{"README", "bad-size",
                             [](ArchiveWriter& a) { a.addLump("README", {}, -5); }},
                    LumpCase{"GAME.SHO", "partial-record",
                             [](ArchiveWriter& a) { a.addLump("GAME.SHO", zeros(41)); }},
                    LumpCase{"2.N", "partial-record",
                             [](ArchiveWriter& a) { a.addLump("2.N", zeros(7 + 29)); }},
                    LumpCase{"BROWSE.TXT", "partial-record", // read whatever its size
                             [](ArchiveWriter& a) { a.addLump("BROWSE.TXT", zeros(0)); }},
                    LumpCase{"GAME.P00", "partial-record", // one cell short
                             [](ArchiveWriter& a) {
                                 // The size matches map 0, so only the length is wrong: 11 cells
                                 // where 4 x 3 needs 12. The fixture has no passability lump, so
                                 // this one is not a duplicate as well.
                                 std::vector<unsigned char> walls = layerBytes(4, 3);
                                 walls.pop_back();
                                 a.addLump("GAME.P00", walls);
                             }},
                    LumpCase{"1.T", "partial-record", // a layer and a part
                             [](ArchiveWriter& a) {
                                 std::vector<unsigned char> tiles = layerBytes(4, 3);
                                 // After the 12 cells of a full layer come 5 more, which do not
                                 // make a second one.
                                 tiles.resize(tiles.size() + 5);
                                 a.addLump("1.T", tiles);
                             }},
                    LumpCase{"GAME.E01", "empty-layer",
                             [](ArchiveWriter& a) { a.addLump("GAME.E01", layerBytes(0, 3)); }},
                    LumpCase{"OTHER.PAL", "duplicate-lump",
                             [](ArchiveWriter& a) { a.addLump("OTHER.PAL", zeros(32)); }},
                    LumpCase{"0.E", "duplicate-lump", // the same map's zones under the other naming
                             [](ArchiveWriter& a) {
                                 // The fixture has already written this map's zones as GAME.E00.
                                 // The layer is well formed and of the map's size, so the
                                 // repetition is the only thing to report.
                                 Layer zones;
                                 zones.resize(4, 3);
                                 a.addLump("0.E", [&](Lump& lump) { lump << zones; });
                             }},
                    LumpCase{"README", "duplicate-lump", [](ArchiveWriter& a) {
                                 // One README is no problem by itself, so the case has to add two.
                                 a.addLump("README", zeros(4));
                                 a.addLump("README", zeros(4));
                             }}));

TEST(InfoProblems, BytesAfterTheLastLumpThatFormNoLumpAreReported) {
    InfoFixture game;
    std::vector<unsigned char> bytes = game.bytes();
    // Taken before the insertion, because the report gives the offset of the first byte that
    // belongs to no lump.
    const std::size_t end = bytes.size();
    bytes.insert(bytes.end(), {'E', 'N', 'D'}); // a name that never ends
    std::vector<Problem> problems = problemsOf(bytes);
    ASSERT_EQ(problems.size(), 1u) << describe(problems);
    EXPECT_EQ(problems[0].kind, "trailing-bytes");
    EXPECT_EQ(problems[0].where, "offset " + std::to_string(end));
}

// The same two lumps are tried in both orders. A size table applies only to map headers read after
// it: 60 divides 180 evenly, while at 40 bytes four records use 160 and leave 20 over.
TEST(InfoProblems, MapHeadersAreJudgedByTheRecordSizeInForceWhenRead) {
    // 180 bytes are three 60-byte records, or four and a half of 40 bytes.
    std::vector<unsigned char> table = zeros(10);
    // Entries are two bytes with the low byte first, so entry 4 starts at byte 8, and the ten
    // bytes hold entries 0 to 4.
    table[8] = 60; // entry 4
    // Returns where partial records are reported. These archives lack the rest of a game, such as
    // a font and a master palette, and so have other problems; that is why the result is filtered
    // by kind instead of counted whole.
    auto partialRecords = [&](bool tableFirst) {
        ArchiveWriter archive;
        if (tableFirst) {
            archive.addLump("BINSIZE.BIN", table);
        }
        archive.addLump("GAME.MAP", zeros(180));
        if (!tableFirst) {
            archive.addLump("BINSIZE.BIN", table);
        }
        std::vector<std::string> places;
        for (const Problem& p : problemsOf(archive.bytes())) {
            if (p.kind == "partial-record") {
                places.push_back(p.where);
            }
        }
        return places;
    };
    EXPECT_TRUE(partialRecords(true).empty());
    std::vector<std::string> places = partialRecords(false);
    // With the table last, the headers have already been judged at 40 bytes, and the later table
    // does not take the report back.
    ASSERT_EQ(places.size(), 1u);
    EXPECT_NE(places[0].find("GAME.MAP"), std::string::npos);
}

} // namespace
