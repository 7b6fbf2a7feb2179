#include "engine_fixture.hpp"

using namespace engine_test;

// Both grids are `width` columns of `height` tiles, and no tile has an occupant but the party's
// tile, which holds the party alone.
static void expectEmptyGrids(const State& state, std::size_t width, std::size_t height,
                             Point2D partyTile) {
    ASSERT_EQ(state.tileOccupants.size(), width);
    ASSERT_EQ(state.tileDoors.size(), width);
    for (std::size_t x = 0; x < width; ++x) {
        ASSERT_EQ(state.tileOccupants[x].size(), height);
        ASSERT_EQ(state.tileDoors[x].size(), height);
        for (std::size_t y = 0; y < height; ++y) {
            bool party = Point2D(static_cast<short>(x), static_cast<short>(y)) == partyTile;
            EXPECT_EQ(state.tileOccupants[x][y],
                      party ? std::vector<short>{State::partyEntry} : std::vector<short>{})
                << x << "," << y;
        }
    }
}

TEST(StateCore, NewStateStartsEmpty) {
    State state;
    EXPECT_EQ(state.partyPosition, Point2D());
    EXPECT_EQ(state.cameraPosition, Point2D());
    EXPECT_TRUE(state.trail.empty());
    EXPECT_EQ(state.mapSize, Point2D());
    EXPECT_TRUE(state.tileOccupants.empty());
    EXPECT_TRUE(state.tileDoors.empty());
    EXPECT_TRUE(state.tags.empty());
    EXPECT_EQ(state.getEnemyInstance(0), nullptr);
    EXPECT_EQ(state.zoom, 1.0);
    EXPECT_EQ(state.partyDirection, 0);
    EXPECT_EQ(state.partyFrame, 0);
    EXPECT_EQ(state.partySpeed, 4);
    EXPECT_FALSE(state.moving);
    EXPECT_EQ(state.getSelectedColor(), 14);
    EXPECT_EQ(state.rpg, nullptr);
    EXPECT_EQ(state.mode, State::NO_GAME);
    // With nowhere to go the party stands, and no step is in progress.
    EXPECT_TRUE(state.standing());
    EXPECT_FALSE(state.moved());
}

TEST(StateCore, ToggleSelectedColor) {
    State state;
    for (auto [from, to] : {std::pair{14, 15}, {15, 14}, {0, 14}, {99, 14}}) {
        state.selectedColor = from;
        state.toggleSelectedColor();
        EXPECT_EQ(state.getSelectedColor(), to) << "from " << from;
    }
}

TEST(StateCore, MenuItemAndBackdropAccessors) {
    State state;
    state.setMenuItem(2);
    EXPECT_EQ(state.getMenuItem(), 2);
    state.backdrop = 7;
    EXPECT_EQ(state.getBackdrop(), 7);
}

// The copy carries on the same game (menu item, backdrop and countdown included) without the
// battle's enemies.
TEST(StateCore, CopyKeepsTheGameButNotTheEnemies) {
    RPG rpg;
    addMap(rpg, 3, 2);
    addEnemy(rpg, 1);
    addFormation(rpg, 4, {{1, 10, 20}});
    State state;
    state.setRPG(&rpg);
    state.initMap();
    state.move(1, 1);
    state.setTag(9);
    state.loadBattle(0);
    state.setMenuItem(2);
    state.selectedColor = 15;
    state.battleTrigger = 77;

    State copy(state);
    EXPECT_EQ(copy.mode, State::BATTLE);
    EXPECT_EQ(copy.rpg, &rpg);
    EXPECT_EQ(copy.trail, state.trail);
    EXPECT_TRUE(copy.moving);
    EXPECT_EQ(copy.mapSize, Point2D(3, 2));
    EXPECT_EQ(copy.tileOccupants, state.tileOccupants);
    EXPECT_EQ(copy.tileDoors, state.tileDoors);
    EXPECT_TRUE(copy.checkTag(9));
    EXPECT_EQ(copy.getEnemyInstance(0), nullptr);
    EXPECT_EQ(copy.getSelectedColor(), 14);
    EXPECT_EQ(copy.getMenuItem(), 2);
    EXPECT_EQ(copy.getBackdrop(), 4);
    EXPECT_EQ(copy.battleTrigger, 77);
    ASSERT_NE(state.getEnemyInstance(0), nullptr);
}

TEST(StateCore, InitMapBuildsGridsOfTheMapSize) {
    RPG rpg;
    Map& map = addMap(rpg, 3, 2);
    setDoor(map, 5, 2, 1);
    State state;
    state.setRPG(&rpg);
    state.partyPosition = Point2D(40, 20);
    state.initMap();

    EXPECT_EQ(state.mapSize, Point2D(3, 2));
    ASSERT_NO_FATAL_FAILURE(expectEmptyGrids(state, 3, 2, Point2D(2, 1)));
    // Every other door stands at (0, 0), disabled; the highest number on a tile wins.
    EXPECT_EQ(state.tileDoors[0][0], 99);
    EXPECT_EQ(state.tileDoors[2][1], 5);
    EXPECT_EQ(state.tileDoors[1][1], -1);
}

TEST(StateCore, EnteringASmallerMapLeavesNothingOfTheOldOne) {
    RPG rpg;
    Map& big = addMap(rpg, 40, 50);
    addMap(rpg, 30, 20);
    addNPC(big);
    place(big, 0, 0, 35, 45);
    setDoor(big, 3, 39, 49);
    State state;
    state.setRPG(&rpg);
    state.partyPosition = Point2D(780, 980);
    state.initMap();
    ASSERT_EQ(state.tileOccupants[35][45], std::vector<short>{0});
    ASSERT_EQ(state.tileOccupants[39][49], std::vector<short>{State::partyEntry});

    state.currentMap = 1;
    state.partyPosition = Point2D(20, 0);
    state.initMap();
    EXPECT_EQ(state.mapSize, Point2D(30, 20));
    ASSERT_NO_FATAL_FAILURE(expectEmptyGrids(state, 30, 20, Point2D(1, 0)));
    for (int x = 0; x < 30; ++x) {
        for (int y = 0; y < 20; ++y) {
            EXPECT_EQ(state.tileDoors[x][y], x == 0 && y == 0 ? 99 : -1);
        }
    }
}

TEST(StateCore, DoorsOutsideTheMapAreNotEntered) {
    RPG rpg;
    Map& map = addMap(rpg, 4, 3);
    for (int d = 0; d < Map::doorCount; ++d) {
        setDoor(map, d, -1, 5); // out of the map
    }
    setDoor(map, 1, 4, 0);        // x = width
    setDoor(map, 2, 0, 3);        // y = height
    setDoor(map, 3, 3, 2, false); // disabled doors are entered too
    State state;
    state.setRPG(&rpg);
    state.initMap();
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(state.tileDoors[x][y], x == 3 && y == 2 ? 3 : -1) << x << "," << y;
        }
    }
}

// Entries are placement indexes; empty slots, placements whose NPC has no definition and
// placements off the map are not entered, but every placement goes back to its start.
TEST(StateCore, InitMapEntersPlacementsByIndex) {
    RPG rpg;
    Map& map = addMap(rpg, 5, 5);
    addNPC(map);
    addNPC(map);
    place(map, 0, 1, 2, 2);  // NPC 1 at placement 0
    place(map, 1, -1, 3, 3); // empty slot
    place(map, 2, 7, 4, 4);  // no NPC 7
    place(map, 3, 0, 9, 1);  // off the map
    place(map, 4, 0, 2, 2);
    place(map, 299, 0, 0, 0);
    NPCLocation& walked = *map.npcLocations[1];
    walked.x = 1;
    walked.stepsLeft = 3;

    State state;
    state.setRPG(&rpg);
    state.initMap();
    EXPECT_EQ(state.tileOccupants[2][2], (std::vector<short>{0, 4}));
    EXPECT_TRUE(state.tileOccupants[3][3].empty());
    EXPECT_TRUE(state.tileOccupants[4][4].empty());
    // The party, still at (0, 0), comes after the NPCs of its tile.
    EXPECT_EQ(state.tileOccupants[0][0], (std::vector<short>{299, State::partyEntry}));
    EXPECT_EQ(walked.x, 3);
    EXPECT_EQ(walked.stepsLeft, 0);
}

TEST(StateCore, BattleTriggerAfterInitMapIsInRange) {
    RPG rpg;
    addMap(rpg, 2, 2);
    State state;
    state.setRPG(&rpg);
    for (int i = 0; i < 500; ++i) {
        state.initMap();
        ASSERT_GE(state.battleTrigger, 60);
        ASSERT_LE(state.battleTrigger, 99);
    }
}

// A current map without a record gives empty grids; walking, using and doors do nothing.
TEST(StateCore, MissingMapGivesEmptyGridsAndSafeOperations) {
    RPG rpg;
    addMap(rpg, 4, 4);
    State state;
    state.setRPG(&rpg);
    state.initMap();
    state.currentMap = 5;
    state.initMap();
    EXPECT_EQ(state.mapSize, Point2D());
    EXPECT_TRUE(state.tileOccupants.empty());
    EXPECT_TRUE(state.tileDoors.empty());

    state.mode = State::MAP;
    state.move(0, 0);
    state.moved();
    int x = 0;
    int y = 0;
    EXPECT_FALSE(state.moveMap(-1, 1, x, y));
    state.walk(2);
    state.updateMap();
    state.tickMap();
    state.useNPC(NPC::USE_KEY);
    EXPECT_FALSE(state.useDoor());
    EXPECT_EQ(state.mode, State::MAP);
    EXPECT_EQ(state.partyPosition, Point2D());
}

TEST(StateCore, NoDatabaseIsSafe) {
    State state;
    state.startGame(nullptr);
    EXPECT_EQ(state.mode, State::NO_GAME);
    state.initMap();
    state.updateMap();
    state.tickMap();
    state.useNPC(NPC::USE_KEY);
    state.showTextbox(0);
    EXPECT_EQ(state.mode, State::MAP);
    state.useTextbox();
    state.loadBattle(0);
    EXPECT_EQ(state.mode, State::MAP);
    EXPECT_FALSE(state.useDoor());
}

TEST(StateCore, StartGameShowsTheTitleOnTheStartMap) {
    RPG rpg;
    addMap(rpg, 2, 2);
    addMap(rpg, 6, 5);
    rpg.general.startMap = 1;
    rpg.general.startX = 3;
    rpg.general.startY = 4;
    State state;
    state.startGame(&rpg);
    EXPECT_EQ(state.mode, State::TITLE);
    EXPECT_EQ(state.rpg, &rpg);
    EXPECT_EQ(state.currentMap, 1);
    EXPECT_EQ(state.mapSize, Point2D(6, 5));
    EXPECT_EQ(state.partyPosition, Point2D(60, 80));
    EXPECT_EQ(state.cameraPosition, Point2D(60, 80));
    EXPECT_EQ(state.trail, std::deque<Point2D>{Point2D(60, 80)});
    EXPECT_FALSE(state.moving);
    EXPECT_TRUE(state.standing());
}

// A battle started by the start tile's countdown replaces the title.
TEST(StateCore, StartGameBattleOnTheStartTileReplacesTheTitle) {
    RPG rpg;
    Map& map = addMap(rpg, 3, 3);
    setCell(map.zones, 1, 1, 1);
    addEnemy(rpg, 0);
    addFormation(rpg, 2, {{1, 5, 5}});
    addFormationSet(rpg, 100, 0);
    rpg.general.startX = 1;
    rpg.general.startY = 1;
    State state;
    state.startGame(&rpg);
    EXPECT_EQ(state.mode, State::BATTLE);
    EXPECT_EQ(state.getBackdrop(), 2);
}

// A placement reaches its definition through its NPC number, whatever its own index.
TEST(StateCore, PlacementsReachTheirOwnDefinition) {
    RPG rpg;
    Map& map = addMap(rpg, 5, 5);
    addTextbox(rpg);
    addTextbox(rpg);
    addNPC(map, 0, NPC::USE_KEY); // NPC 0 blocks and says nothing
    addNPC(map, 1, NPC::STEP_ON); // NPC 1 lets the party on and shows text box 1
    place(map, 0, 1, 2, 1);
    place(map, 1, 0, 3, 2);
    State state;
    state.setRPG(&rpg);
    state.mode = State::MAP;
    state.initMap();
    state.partyPosition = Point2D(40, 40);
    state.move(2, 2);
    state.moved();

    int x = 2;
    int y = 2;
    EXPECT_FALSE(state.moveMap(-1, 1, x, y)); // placement 1, NPC 0, blocks
    state.walk(0);                            // onto placement 0, NPC 1
    for (int i = 0; i < 5; ++i) {
        state.tickMap();
    }
    EXPECT_EQ(state.partyPosition, Point2D(40, 20));
    EXPECT_EQ(state.mode, State::TEXTBOX);
    EXPECT_EQ(state.currentTextbox, 1);
    EXPECT_EQ(state.tileOccupants[2][1], (std::vector<short>{0, -1}));
}
