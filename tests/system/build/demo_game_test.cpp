/*
 * Compiles the demo game once with the build tool, loads the archive into one shared RPG and
 * checks that the result uses a wide range of the player's features. The suite's set-up fills the
 * static folder, game and unknown-lump text, and the tests only read them, so they can run in any
 * order. The feature tests walk the maps, NPCs or boxes, gather what they meet in sets and flags,
 * and judge these after the loops, so a feature may sit on one map or another.
 */
#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// The demo is compiled afresh from its sources and loaded the way the player loads it.
class DemoGame : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new ScratchFolder("demo");
        ToolRun run = runBuildTool(RPGPLAY_DEMO_SOURCE, folder->path() / "demo.rpg");
        // A failed assertion leaves this function before rpg is allocated. Deleting the null
        // pointer at tear-down then does nothing.
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // A build that exits with 0 can still print warnings here, so the demo has to build
        // without one.
        ASSERT_EQ(run.errors, "");
        rpg = new RPG();
        loadArchive(folder->path() / "demo.rpg", *rpg, &unknownLumps);
    }
    static void TearDownTestSuite() {
        delete rpg;
        delete folder;
    }

    // Every NPC definition of every map.
    static std::vector<const NPC*> allNPCs() {
        // The maps keep ownership. These pointers hold only while rpg lives and its NPC lists stay
        // unchanged.
        std::vector<const NPC*> npcs;
        for (const auto& map : rpg->maps.maps) {
            for (const auto& npc : map->npcs) {
                npcs.push_back(npc.get());
            }
        }
        return npcs;
    }

    static ScratchFolder* folder;
    static RPG* rpg;
    static std::string unknownLumps;
};

ScratchFolder* DemoGame::folder = nullptr;
RPG* DemoGame::rpg = nullptr;
std::string DemoGame::unknownLumps;

TEST_F(DemoGame, LoadsWithNoUnknownLump) {
    EXPECT_EQ(unknownLumps, "");
    ASSERT_NE(rpg->getBackdrop(rpg->getTitleBackdrop()), nullptr);
    ASSERT_NE(rpg->getMap(static_cast<unsigned>(rpg->getStartMap())), nullptr);
    ASSERT_NE(rpg->getFont(), nullptr);
    // '!' to '~' are codes 33 to 126, printable ASCII without the space. A glyph equal to a
    // default-made Character counts as missing.
    for (int c = '!'; c <= '~'; ++c) {
        Character glyph = rpg->getFont()->getCharacter(static_cast<unsigned char>(c));
        EXPECT_NE(glyph, Character()) << "no glyph for '" << static_cast<char>(c) << "'";
    }
    ASSERT_NE(rpg->getHero(0), nullptr);
    EXPECT_NE(rpg->getWalkabout(rpg->getHero(0)->getWalkaboutSprite(), 2, 0), nullptr);
}

TEST_F(DemoGame, HasThreeMapsJoinedByDoorsBothWaysWithNames) {
    ASSERT_GE(rpg->maps.getSize(), 3u);
    for (unsigned m = 0; m < rpg->maps.getSize(); ++m) {
        const Map& map = *rpg->getMap(m);
        EXPECT_GT(std::strlen(map.name), 0u) << "map " << m;
        bool hasDoor = false;
        for (int d = 0; d < Map::doorCount; ++d) {
            const DoorLocation& door = map.doors[static_cast<std::size_t>(d)];
            if (!door.isEnabled()) {
                continue;
            }
            hasDoor = true;
            // The first link is read next, so an enabled door without links has to end the test
            // here.
            ASSERT_FALSE(door.links.empty());
            const DoorLink& link = door.links[0];
            const Map* target = rpg->getMap(static_cast<unsigned>(link.destMap));
            ASSERT_NE(target, nullptr);
            const DoorLocation* back = target->getDoor(link.destDoor);
            ASSERT_NE(back, nullptr);
            ASSERT_TRUE(back->isEnabled());
            // If door 2 of map 0 leads to door 5 of map 1, then the first link of door 5 must name
            // map 0 and door 2. Only the first link of a door is followed.
            EXPECT_EQ(back->links[0].destMap, static_cast<short>(m))
                << "map " << m << " door " << d;
            EXPECT_EQ(back->links[0].destDoor, d);
        }
        EXPECT_TRUE(hasDoor) << "map " << m;
    }
}

TEST_F(DemoGame, ShowsEveryKindOfMapFeature) {
    std::set<int> edgeModes;
    unsigned wallBits = 0;
    bool frontTile = false, overhead = false, middle = false, zones = false;
    std::set<int> animations;
    for (const auto& map : rpg->maps.maps) {
        edgeModes.insert(map->getEdgeMode());
        const Tilemap& tiles = map->tilemap;
        for (int y = 0; y < tiles.getHeight(); ++y) {
            for (int x = 0; x < tiles.getWidth(); ++x) {
                int walls = map->passability.getTile(x, y);
                // The low four bits of all tiles are merged, so the directions may come from
                // different tiles: 3 on one and 12 on another already give 15.
                wallBits |= static_cast<unsigned>(walls & 15);
                // The high bit counts only on a tile with no walls: 0x80 sets the flag, 0x81 does
                // not.
                frontTile |= (walls & 0x80) != 0 && (walls & 15) == 0;
                middle |= tiles.getTile(x, y, 1) > 0;
                overhead |= tiles.getTile(x, y, 2) > 0;
                zones |= map->zones.getTile(x, y) > 0;
                // The bound is inclusive because layer 0 comes on top of the upper layers: with a
                // count of 2, layers 0, 1 and 2 are read.
                for (int layer = 0; layer <= tiles.getUpperLayerCount(); ++layer) {
                    int v = tiles.getTile(x, y, layer);
                    // Values 160 to 207 count as animation 1 and those from 208 up as animation 2;
                    // lower ones are not animated. Both numbers must turn up on the maps.
                    if (v >= 160) {
                        animations.insert(v < 208 ? 1 : 2);
                    }
                }
            }
        }
    }
    EXPECT_TRUE(edgeModes.count(1)) << "a map that wraps";
    EXPECT_TRUE(edgeModes.count(2)) << "a map with a default edge tile";
    EXPECT_EQ(wallBits, 15u) << "walls in all four directions";
    EXPECT_TRUE(frontTile) << "a passable tile drawn in front of sprites";
    EXPECT_TRUE(middle);
    EXPECT_TRUE(overhead);
    EXPECT_TRUE(zones);
    EXPECT_EQ(animations, (std::set<int>{1, 2}));
    const MaptileNode& tileset = *rpg->getMaptile(0);
    // Each pattern of the first tileset is checked, whether or not a map uses it: its first
    // operation must not be 0.
    for (const auto& pattern : tileset.animations) {
        EXPECT_NE(pattern.operations[0], 0) << "an animation that moves";
    }
}

TEST_F(DemoGame, HasNPCsOfEveryMoveTypeSpeedAndActivation) {
    std::set<int> moveTypes, speeds, activations;
    bool tagged = false, onceOnly = false;
    for (const NPC* npc : allNPCs()) {
        moveTypes.insert(npc->getMoveType());
        speeds.insert(npc->getSpeed());
        activations.insert(npc->getActivationType());
        tagged |= npc->getTag1() != 0;
        onceOnly |= npc->getUsable() != 0;
        EXPECT_NE(rpg->getWalkabout(npc->getPicture(), 0, 0), nullptr);
    }
    // The sets are compared whole, so a new value fails the test as much as a lost one. An NPC
    // with speed 3, for example, needs a change to the next list.
    EXPECT_EQ(moveTypes, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(speeds, (std::set<int>{0, 1, 2, 4, 5, 10}));
    EXPECT_EQ(activations, (std::set<int>{NPC::USE_KEY, NPC::INERT, NPC::STEP_ON}));
    EXPECT_TRUE(tagged);
    EXPECT_TRUE(onceOnly);
}

TEST_F(DemoGame, HasChoicesBackdropBoxesAndAChainToABattle) {
    bool choiceSetsTag = false, overBackdrop = false, chainToBattle = false;
    // Counting starts at 1, so box 0 is not examined as the start of a chain.
    for (std::size_t n = 1; n < rpg->textboxes.size(); ++n) {
        const Textbox& box = *rpg->getTextbox(static_cast<int>(n));
        choiceSetsTag |= box.isChoiceboxEnabled() && box.getChoiceTag(1) >= 2;
        // A box stores its backdrop plus one: 0 means none, and 1 means backdrop 0.
        if (box.getBackdrop() != 0) {
            overBackdrop = true;
            EXPECT_NE(rpg->getBackdrop(box.getBackdrop() - 1), nullptr);
        }
        // Only a box reached from another one counts for the battle. The null test comes first, so
        // a box with no successor is passed over.
        const Textbox* next = rpg->getTextbox(box.getNextTextbox());
        chainToBattle |= next && next->getBattleConditional() == -1 &&
                         rpg->getEnemyFormation(next->getEnemyFormation()) != nullptr;
    }
    EXPECT_TRUE(choiceSetsTag);
    EXPECT_TRUE(overBackdrop);
    EXPECT_TRUE(chainToBattle);
    EXPECT_GE(rpg->tags.size(), 3u);
    // Tag 2 is the lowest number that the choice check above accepts.
    EXPECT_GT(std::strlen(rpg->tags.at(2)->getName()), 0u);
}

TEST_F(DemoGame, RandomBattlesHaveSmallMediumAndLargeEnemies) {
    std::set<int> sizes;
    for (const auto& map : rpg->maps.maps) {
        for (int y = 0; y < map->zones.getHeight(); ++y) {
            for (int x = 0; x < map->zones.getWidth(); ++x) {
                // A zone tile holds the number of its formation set plus one: 0 is no zone, and 3
                // means set 2.
                int zone = map->zones.getTile(x, y);
                if (zone == 0) {
                    continue;
                }
                const EnemyFormationSet* set = rpg->getEnemyFormationSet(zone - 1);
                ASSERT_NE(set, nullptr);
                EXPECT_GT(set->getBattleFrequency(), 0);
                // Entries are also stored plus one. When the lookup finds no formation, the slot
                // loop ends before its first turn, so unused entries are skipped.
                for (short entry : set->formations) {
                    const EnemyFormation* formation = rpg->getEnemyFormation(entry - 1);
                    for (int slot = 0; formation && slot < EnemyFormation::slots; ++slot) {
                        const Enemy* enemy = rpg->getEnemy(formation->getEnemy(slot));
                        if (enemy) {
                            sizes.insert(enemy->getSize());
                            EXPECT_NE(rpg->getEnemyGraphics(enemy->getPicture(), enemy->getSize()),
                                      nullptr);
                        }
                    }
                }
            }
        }
    }
    // Only enemies that can be met through a zone on some map are gathered, so one used solely in
    // a box's battle does not help to fill this set.
    EXPECT_EQ(sizes, (std::set<int>{0, 1, 2}));
}

} // namespace
