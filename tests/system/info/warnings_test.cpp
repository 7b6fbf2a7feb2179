/*
 * Checks the warnings of an inspection, starting from a game that gives none. A WarningCase makes
 * a small change to that quiet game, and the parameterised test expects exactly one warning from
 * it, of the given kind and place, and no problem. The last test runs the info command itself, to
 * see how a warning is shown and what it does to the exit status.
 */
#include "info_command.hpp"
#include "info_fixture.hpp"
#include "inspect_archive.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>

namespace {

std::string describe(const std::vector<Problem>& found) {
    std::string text;
    for (const Problem& p : found) {
        text += "[" + p.kind + "] " + p.where + ": " + p.message + "\n";
    }
    return text;
}

// The fixture with its door, which leads back onto itself, switched off.
InfoFixture quietGame() {
    InfoFixture game;
    game.map().doors[0].setEnabled(false);
    return game;
}

// Walls on every side of one tile of the fixture's 4 x 3 map.
void wallIn(InfoFixture& game, int x, int y) {
    // Sized first so that the row exists. 15 sets the four low bits, one for each side. x runs
    // from 0 to 3 and y from 0 to 2.
    game.map().passability.resize(4, 3);
    game.map().passability.row(y)[x] = 15;
}

struct WarningCase {
    const char* kind;
    const char* where;
    std::function<void(InfoFixture&)> change;
};

// gtest finds this by argument-dependent lookup, so it must stay in WarningCase's namespace.
void PrintTo(const WarningCase& c, std::ostream* out) {
    *out << c.kind << " at " << c.where;
}

// Named apart from the InfoWarnings suite because gtest does not let TEST and TEST_P share a suite
// name.
class InfoWarning : public testing::TestWithParam<WarningCase> {};

// The cases below rest on this: a warning from the unchanged game would be counted with theirs.
TEST(InfoWarnings, QuietGameHasNone) {
    InfoFixture game = quietGame();
    Inspection inspection = inspectBytes(game.bytes(), "game.rpg");
    EXPECT_TRUE(inspection.warnings.empty()) << describe(inspection.warnings);
}

TEST_P(InfoWarning, IsTheOnlyWarningAndNoProblem) {
    InfoFixture game = quietGame();
    GetParam().change(game);
    Inspection inspection = inspectBytes(game.bytes(), "game.rpg");
    EXPECT_TRUE(inspection.problems.empty()) << describe(inspection.problems);
    ASSERT_EQ(inspection.warnings.size(), 1u) << describe(inspection.warnings);
    EXPECT_EQ(inspection.warnings[0].kind, GetParam().kind);
    EXPECT_EQ(inspection.warnings[0].where, GetParam().where);
}

void linkDoor(InfoFixture& game, int door, int x, int y, int to) {
    DoorLocation& d = game.map().doors[door];
    d.setX(static_cast<short>(x));
    d.setY(static_cast<short>(y));
    d.setEnabled(true);
    // assign drops the links the door had, so the new one is link 0 and the only one.
    d.links.assign(1, DoorLink(static_cast<short>(to), 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, InfoWarning,
    testing::Values(
        WarningCase{"start-walled-in", "general data", [](InfoFixture& g) { wallIn(g, 1, 2); }},
        WarningCase{"npc-walled-in", "map 0 placement 0",
                    [](InfoFixture& g) {
                        // Placement 0 stands at 3, 0. The speed is set as well because movement at
                        // the fixture's own speed gives npc-speed-0, as the next case shows, and
                        // that would be a second warning.
                        g.map().npcs[0]->moveType = 1;
                        g.map().npcs[0]->speed = 2;
                        wallIn(g, 3, 0);
                    }},
        WarningCase{"npc-speed-0", "map 0 placement 0",
                    [](InfoFixture& g) { g.map().npcs[0]->moveType = 2; }},
        WarningCase{"npc-on-start", "map 0 placement 0",
                    [](InfoFixture& g) {
                        g.map().npcLocations[0]->setX(1);
                        g.map().npcLocations[0]->setY(2);
                    }},
        WarningCase{"npc-unplaced", "map 0 NPC 1",
                    [](InfoFixture& g) { g.map().npcs.push_back(std::make_unique<NPC>()); }},
        WarningCase{"npc-two-conditions", "map 0 NPC 0",
                    [](InfoFixture& g) {
                        g.map().npcs[0]->tag1 = 1;
                        g.map().npcs[0]->tag2 = -1;
                    }},
        WarningCase{"npc-inert-box", "map 0 NPC 0",
                    [](InfoFixture& g) { g.map().npcs[0]->activation = NPC::INERT; }},
        WarningCase{"door-to-itself", "map 0 door 0",
                    [](InfoFixture& g) { g.map().doors[0].setEnabled(true); }},
        WarningCase{"doors-same-tile", "map 0 door 1",
                    [](InfoFixture& g) {
                        // The doors lead to each other, so neither gives door-to-itself; the
                        // shared tile is reported at the later door.
                        linkDoor(g, 0, 0, 0, 1);
                        linkDoor(g, 1, 0, 0, 0);
                    }},
        WarningCase{"door-walled-in", "map 0 door 0 link 0",
                    [](InfoFixture& g) {
                        // The walls surround door 1, where door 0 leads, and the warning is placed
                        // at the link that arrives there.
                        linkDoor(g, 0, 0, 0, 1);
                        linkDoor(g, 1, 2, 0, 0);
                        wallIn(g, 2, 0);
                    }},
        WarningCase{"animation-still", "map 0",
                    [](InfoFixture& g) { g.map().tilemap.base.row(0)[1] = 161; }},
        WarningCase{"textbox-unused", "text box 1",
                    [](InfoFixture& g) {
                        g.map().npcs[0]->textbox = 0;
                        g.textboxes[0].nextTextbox = -1;
                    }},
        WarningCase{"formation-set-unused", "formation set 0",
                    [](InfoFixture& g) { g.map().zones.row(1)[2] = 0; }}),
    [](const testing::TestParamInfo<WarningCase>& info) {
        // gtest accepts no '-' in a test name, so npc-speed-0 becomes npc_speed_0. Names must be
        // unique as well, so a second case of one kind would need more than its kind here.
        std::string name = info.param.kind;
        for (char& c : name) {
            c = c == '-' ? '_' : c;
        }
        return name;
    });

TEST(InfoWarnings, AreTheirOwnSectionAndLeaveTheExitStatus) {
    InfoFixture game; // its door leads onto itself
    std::string path = writeTempFile("info_warned.rpg", game.bytes());
    std::ostringstream out, err;
    EXPECT_EQ(runInfo({path}, out, err), INFO_CLEAN);
    // One string spans both sections, which proves that the warning is not counted as a problem
    // and that its section follows directly.
    EXPECT_NE(
        out.str().find("Problems: 0\n\nWarnings: 1\n  [door-to-itself] map 0 door 0: the door "
                       "leads to itself: stepping on it does nothing\n"),
        std::string::npos)
        << out.str();

    // With --strict a warning fails the check.
    std::ostringstream strict;
    EXPECT_EQ(runInfo({"--strict", path}, strict, err), INFO_PROBLEMS);

    // A stream of its own, because parse throws if the text holds anything besides one JSON
    // document.
    std::ostringstream json;
    EXPECT_EQ(runInfo({"--json", path}, json, err), INFO_CLEAN);
    nlohmann::json doc = nlohmann::json::parse(json.str());
    ASSERT_EQ(doc["warnings"].size(), 1u);
    EXPECT_EQ(doc["warnings"][0]["kind"], "door-to-itself");
    EXPECT_EQ(doc["problems"].size(), 0u);
}

} // namespace
