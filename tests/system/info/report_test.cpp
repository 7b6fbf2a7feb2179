/*
 * Checks the text and JSON reports against exact expected content. The path is a fixture game or a
 * small hand-built archive, its bytes, inspectBytes, then a report writer. Where a problem is
 * needed, the test pushes it into the Inspection afterwards, so the writers are checked apart from
 * the rules that find problems. The expected offsets, sizes and counts depend on the fixture's
 * contents and lump order, and change with them.
 */
#include "info_fixture.hpp"
#include "inspect_archive.hpp"
#include "json_report.hpp"
#include "support/archive_fixture.hpp"
#include "text_report.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

// README matches no rule, so it gives the text report an unknown row with 0 records and the JSON
// report a null rule. It must stay the last lump added, because the JSON test finds it with
// back().
Inspection inspectFixture(InfoFixture& game) {
    std::strcpy(game.map().name, "Town");
    ArchiveWriter archive = game.archive();
    archive.addLump("README", std::vector<unsigned char>(12, 'x'));
    fixture::recordArchive(archive.bytes());
    return inspectBytes(archive.bytes(), "game.rpg");
}

std::string textOf(const Inspection& inspection) {
    std::ostringstream out;
    writeTextReport(out, inspection);
    return out.str();
}

// Matches a whole line by the newlines around it. The first line of a text has none before it and
// cannot be found this way, so the tests check that one with rfind.
bool hasLine(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\n") != std::string::npos;
}

TEST(InfoTextReport, ListsLumpsSummaryMapsAndProblemsInAFixedLayout) {
    InfoFixture game;
    Inspection inspection = inspectFixture(game);
    inspection.problems.push_back(
        {"map-tileset", "map 0", "tileset 3 does not exist (1 tilesets)"});
    std::string text = textOf(inspection);

    // rfind from position 0 can match only at index 0, which makes this a prefix test. The 22
    // lumps are the fixture's 21 and README.
    EXPECT_EQ(text.rfind("Archive: game.rpg\n\nLumps: 22\n", 0), 0u) << text;
    EXPECT_TRUE(hasLine(text, "  offset     size       rule                       records  name"));
    EXPECT_TRUE(
        hasLine(text, "  0          1007       5 general data                   1  GAME.GEN"))
        << text;
    EXPECT_TRUE(
        hasLine(text, "  4651       64000      28 backdrops                     1  GAME.MXS"))
        << text;
    EXPECT_NE(text.find("unknown                          0  README\n"), std::string::npos);
    EXPECT_TRUE(hasLine(text, "  heroes                   1"));
    EXPECT_TRUE(hasLine(text, "  formation sets           1"));
    EXPECT_TRUE(hasLine(text, "  start tile               1, 2"));
    EXPECT_TRUE(hasLine(text, "Maps: 1"));
    EXPECT_TRUE(hasLine(text, "  map 0 \"Town\": size 4x3, tileset 0, edge mode 0, layers 1, NPC "
                              "definitions 1, NPC placements 1, enabled doors 1"))
        << text;
    EXPECT_TRUE(hasLine(text, "Problems: 1"));
    EXPECT_TRUE(hasLine(text, "  [map-tileset] map 0: tileset 3 does not exist (1 tilesets)"));
}

// The numbers a replay script takes, last: tags, and each map's placements and doors.
TEST(InfoTextReport, EndsWithTheNumbersAScriptNeeds) {
    InfoFixture game;
    game.map().npcLocations[0]->setDirection(3);
    // Slot 7 leaves a gap after slot 0. The report numbers placements by slot, so the second one
    // is npc 7, not npc 1, while the count is 2.
    game.map().npcLocations[7]->setX(1);
    game.map().npcLocations[7]->setID(0);
    std::string text = textOf(inspectFixture(game));
    const std::string numbers = "\nScript numbers\n"
                                "  tags: 0\n"
                                "  map 0 \"Town\": NPC placements 2, doors 1\n"
                                "    npc 0: NPC 0 at 3 0, facing left\n"
                                "    npc 7: NPC 0 at 1 0, facing up\n"
                                "    door 0: at 0 0, to map 0 door 0\n";
    // Sizes are unsigned: with a shorter text the subtraction below would wrap and substr would
    // throw, so the test stops here first.
    ASSERT_GE(text.size(), numbers.size());
    EXPECT_EQ(text.substr(text.size() - numbers.size()), numbers) << text;
}

TEST(InfoTextReport, WritesUnprintableBytesOfNamesAsEscapes) {
    ArchiveWriter archive;
    // The backslash is printable but is escaped too, as \x5C; otherwise a name holding the four
    // characters \x0A would read the same as one with a real newline.
    archive.addLump("TWO\nLINES\\\xFF", std::vector<unsigned char>{});
    std::string text = textOf(inspectBytes(archive.bytes(), "a\tb.rpg"));
    EXPECT_EQ(text.rfind("Archive: a\\x09b.rpg\n", 0), 0u) << text;
    EXPECT_NE(text.find("  TWO\\x0ALINES\\x5C\\xFF\n"), std::string::npos) << text;
}

// Every map number below the highest is a map: a run of numbers that no lump describes is one
// line (one item in JSON), and the count holds them all.
TEST(InfoTextReport, CountsAndListsTheMapsNoLumpDescribes) {
    ArchiveWriter archive;
    for (const char* name : {"0.T", "2.T", "6.T"}) {
        // A 2 x 2 layer: header, two size words, four cell bytes. The highest number is 6, so
        // there are 7 maps, with gaps at 1 and at 3 to 5.
        archive.addLump(name, fixture::concat({fixture::bsaveHeader(), fixture::words({2, 2}),
                                               fixture::filled(4)}));
    }
    Inspection inspection = inspectBytes(archive.bytes(), "game.rpg");
    std::string text = textOf(inspection);
    EXPECT_TRUE(hasLine(text, "  maps                     7")) << text;
    EXPECT_TRUE(hasLine(text, "Maps: 7")) << text;
    EXPECT_TRUE(hasLine(text, "  map 1: empty (no lump describes it)")) << text;
    EXPECT_TRUE(hasLine(text, "  maps 3 to 5: empty (no lump describes them)")) << text;
    EXPECT_NE(text.find("\n  map 6 \"\": size 2x2"), std::string::npos) << text;
    const nlohmann::json maps = inspectionToJson(inspection)["maps"];
    // Seven maps give five items: map 0, the gap at 1, map 2, the gap 3 to 5, map 6. An index here
    // is not a map number.
    ASSERT_EQ(maps.size(), 5u);
    EXPECT_EQ(maps[1], (nlohmann::json{{"number", 1}, {"defaultMaps", 1}}));
    EXPECT_EQ(maps[3], (nlohmann::json{{"number", 3}, {"defaultMaps", 3}}));
    EXPECT_EQ(maps[4]["width"], 2);
}

TEST(InfoJsonReport, HoldsTheSameContent) {
    InfoFixture game;
    Inspection inspection = inspectFixture(game);
    inspection.problems.push_back({"map-tileset", "map 0", "tileset 3 does not exist"});
    std::ostringstream out;
    writeJsonReport(out, inspection);
    nlohmann::json doc = nlohmann::json::parse(out.str());

    EXPECT_EQ(doc["archive"], "game.rpg");
    ASSERT_EQ(doc["lumps"].size(), inspection.lumps.size());
    const nlohmann::json& general = doc["lumps"][0];
    EXPECT_EQ(general["name"], "GAME.GEN");
    EXPECT_EQ(general["offset"], 0);
    EXPECT_EQ(general["size"], 1007);
    // The data starts after the name's 8 bytes, a zero byte and a 4-byte size: 8 + 1 + 4 = 13.
    EXPECT_EQ(general["dataOffset"], 13);
    EXPECT_EQ(general["bytesAvailable"], 1007);
    EXPECT_EQ(general["rule"], 5);
    EXPECT_EQ(general["handler"], "general data");
    EXPECT_EQ(general["pattern"], "ends GEN");
    EXPECT_TRUE(general["map"].is_null());
    EXPECT_EQ(general["records"], 1);
    const nlohmann::json& readme = doc["lumps"].back();
    EXPECT_TRUE(readme["rule"].is_null());
    EXPECT_EQ(readme["handler"], "unknown");

    EXPECT_EQ(doc["summary"]["counts"]["heroes"], 1);
    EXPECT_EQ(doc["summary"]["counts"]["smallEnemyGraphics"], 1);
    EXPECT_EQ(doc["summary"]["startTile"], (nlohmann::json{{"x", 1}, {"y", 2}}));
    EXPECT_EQ(doc["maps"][0]["name"], "Town");
    EXPECT_EQ(doc["maps"][0]["width"], 4);
    EXPECT_EQ(doc["maps"][0]["npcPlacements"], 1);
    EXPECT_EQ(doc["problems"][0], (nlohmann::json{{"kind", "map-tileset"},
                                                  {"where", "map 0"},
                                                  {"message", "tileset 3 does not exist"}}));
}

// The report is written item by item; the text is the one the whole document would give.
TEST(InfoJsonReport, ItemByItemIsTheWholeDocumentsText) {
    InfoFixture game;
    // An empty list is a case of its own, since dump writes it as [] with no line breaks inside.
    // The quotes and newline in the first message check that escaping matches too.
    for (bool withProblems : {false, true}) {
        Inspection inspection = inspectFixture(game);
        inspection.problems.clear();
        if (withProblems) {
            inspection.problems.push_back({"map-tileset", "map 0", "tileset \"3\"\n"});
            inspection.problems.push_back({"no-font", "archive", "none"});
        }
        std::ostringstream out;
        writeJsonReport(out, inspection);
        EXPECT_EQ(out.str(), inspectionToJson(inspection).dump(2) + "\n") << withProblems;
    }
}

TEST(InfoJsonReport, NamesThatAreNotUtf8StillGiveAValidDocument) {
    ArchiveWriter archive;
    // 0xFF and 0xFE occur in no UTF-8 text, and dump throws on them by default. Each is expected
    // back as U+FFFD, the bytes EF BF BD, so the name grows from 5 bytes to 9.
    archive.addLump("BAD\xFF\xFE", std::vector<unsigned char>{});
    std::ostringstream out;
    writeJsonReport(out, inspectBytes(archive.bytes(), "x.rpg"));
    nlohmann::json doc = nlohmann::json::parse(out.str());
    EXPECT_EQ(doc["lumps"][0]["name"], "BAD\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
