#include "engine_fixture.hpp"

using namespace engine_test;

namespace {

enum { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

class Movement : public Game {
  protected:
    void SetUp() override { map = &addMap(rpg, 6, 6); }

    // Asks moveMap for the party on (x, y); true when allowed.
    bool partyMay(int x, int y, int direction) {
        int tx = x;
        int ty = y;
        return state.moveMap(-1, direction, tx, ty);
    }

    Map* map = nullptr;
};

struct WallCase {
    int x, y; // the party's tile
    int wallX, wallY, bits;
    int direction;
    bool allowed;
};

} // namespace

// Walls stop crossing a side in both directions: the mover's own bit and the neighbour's
// facing bit.
TEST_F(Movement, WallBitsBlockBothWays) {
    const WallCase cases[] = {
        {3, 3, 3, 3, 1, UP, false},   {3, 3, 3, 2, 4, UP, false},    {3, 2, 3, 2, 4, DOWN, false},
        {3, 2, 3, 3, 1, DOWN, false}, {3, 3, 3, 3, 2, RIGHT, false}, {3, 3, 4, 3, 8, RIGHT, false},
        {3, 3, 3, 3, 8, LEFT, false}, {3, 3, 2, 3, 2, LEFT, false},  {3, 3, 3, 3, 4, UP, true},
        {3, 3, 3, 2, 1, UP, true},    {3, 3, 4, 3, 2, RIGHT, true},  {3, 3, 2, 3, 8, LEFT, true},
        {3, 3, 3, 3, 0x80, UP, true},
    };
    for (const WallCase& c : cases) {
        map->passability.resize(6, 6);
        setCell(map->passability, c.wallX, c.wallY, c.bits);
        state.setRPG(&rpg);
        state.initMap();
        state.addOccupant(c.x, c.y, State::partyEntry); // the party stands there
        EXPECT_EQ(partyMay(c.x, c.y, c.direction), c.allowed)
            << "party (" << c.x << "," << c.y << ") wall " << c.bits << " at (" << c.wallX << ","
            << c.wallY << ") direction " << c.direction;
    }
}

// On the right-hand edge the neighbour beyond the layer is not probed, and a passability layer
// smaller than the map answers 0 outside it.
TEST_F(Movement, WallProbesStayInsideTheLayer) {
    map->edgeMode = 1;
    map->passability.resize(6, 6);
    setCell(map->passability, 0, 0, 8); // the tile the wrap would land on
    enter(0, 5, 0);
    EXPECT_TRUE(partyMay(5, 0, RIGHT));

    map->passability.resize(2, 2);
    state.initMap();
    EXPECT_TRUE(partyMay(4, 4, DOWN));
}

struct EdgeCase {
    int edgeMode;
    int x, y, direction;
    int toX, toY; // the tile on return
    bool allowed; // with the party's own entry on its tile
};

TEST_F(Movement, MapEdgeInEveryEdgeMode) {
    const EdgeCase cases[] = {
        {0, 0, 2, LEFT, 0, 2, false}, {2, 0, 2, LEFT, 0, 2, false}, {0, 5, 2, RIGHT, 5, 2, false},
        {2, 2, 0, UP, 2, 0, false},   {0, 2, 5, DOWN, 2, 5, false}, {1, 0, 2, LEFT, 5, 2, true},
        {1, 5, 2, RIGHT, 0, 2, true}, {1, 2, 0, UP, 2, 5, true},    {1, 2, 5, DOWN, 2, 0, true},
        {3, 0, 2, LEFT, 0, 2, false},
    };
    for (const EdgeCase& c : cases) {
        map->edgeMode = static_cast<short>(c.edgeMode);
        enter(0, 0, 0);
        state.addOccupant(c.x, c.y, State::partyEntry);
        int x = c.x;
        int y = c.y;
        EXPECT_EQ(state.moveMap(-1, c.direction, x, y), c.allowed) << "edge mode " << c.edgeMode;
        EXPECT_EQ(x, c.toX);
        EXPECT_EQ(y, c.toY);
    }
}

// A refused step leaves the refused tile in (x, y) and the grid as it was.
TEST_F(Movement, RefusedMoveReportsTheRefusedTile) {
    addNPC(*map);
    place(*map, 0, 0, 3, 1);
    enter(0, 3, 2);
    auto grid = state.tileOccupants;
    int x = 3;
    int y = 2;
    EXPECT_FALSE(state.moveMap(-1, UP, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(state.tileOccupants, grid);
}

TEST_F(Movement, EdgeModeZeroRefusesButTurnsTheParty) {
    enter(0, 0, 3);
    ASSERT_TRUE(step(RIGHT));
    ASSERT_TRUE(step(LEFT));
    EXPECT_FALSE(step(LEFT));
    EXPECT_EQ(state.partyDirection, LEFT);
    EXPECT_EQ(occupants(0, 3), std::vector<short>{-1});
}

// Wrapping moves the entry at once; the party then glides across the whole map.
TEST_F(Movement, EdgeModeOneGlidesAcrossTheMap) {
    map->edgeMode = 1;
    enter(0, 0, 3);
    state.walk(LEFT);
    EXPECT_EQ(occupants(5, 3), std::vector<short>{-1});
    EXPECT_EQ(state.trail.back(), Point2D(100, 60));
    for (int update = 1; update <= 25; ++update) {
        state.updateMap();
        EXPECT_EQ(state.partyPosition.x, 4 * update);
        EXPECT_EQ(state.partyDirection, RIGHT);
    }
    EXPECT_TRUE(state.moved());
}

// The party's own entry, which it holds from its arrival on the map, blocks a step that walls
// keep on its tile.
TEST_F(Movement, OwnEntryBlocksAStepThatStaysInPlace) {
    setCell(map->passability, 2, 2, 1);
    enter(0, 2, 2);
    EXPECT_EQ(occupants(2, 2), std::vector<short>{-1});
    int x = 2;
    int y = 2;
    EXPECT_FALSE(state.moveMap(-1, UP, x, y));
    EXPECT_EQ(occupants(2, 2), std::vector<short>{-1});
}

struct OccupantCase {
    const char* what;
    NPC::Activation activation;
    short tag1, tag2;
    int tagOn; // tag turned on before the step, 0 for none
    bool blocks;
};

TEST_F(Movement, OccupantsThatBlock) {
    const OccupantCase cases[] = {
        {"use-key NPC", NPC::USE_KEY, 0, 0, 0, true},
        {"inert NPC", NPC::INERT, 0, 0, 0, true},
        {"step-on NPC", NPC::STEP_ON, 0, 0, 0, false},
        {"hidden by tag 5 alone still blocks", NPC::USE_KEY, 5, 0, 0, true},
        {"both conditions fail", NPC::USE_KEY, 5, 6, 0, false},
        {"one of two holds", NPC::USE_KEY, 5, 6, 6, true},
        {"both hold", NPC::USE_KEY, 5, -6, 5, true},
    };
    for (const OccupantCase& c : cases) {
        map->npcs.clear();
        NPC& npc = addNPC(*map, 0, c.activation);
        npc.tag1 = c.tag1;
        npc.tag2 = c.tag2;
        place(*map, 0, 0, 3, 2);
        state.tags.clear();
        if (c.tagOn) {
            state.setTag(c.tagOn);
        }
        enter(0, 2, 2);
        EXPECT_EQ(partyMay(2, 2, RIGHT), !c.blocks) << c.what;
    }
}

TEST_F(Movement, StepOnNPCSharesItsTile) {
    addNPC(*map, 0, NPC::STEP_ON);
    place(*map, 0, 0, 3, 2);
    enter(0, 2, 2);
    ASSERT_TRUE(step(RIGHT));
    EXPECT_EQ(occupants(3, 2), (std::vector<short>{0, -1}));
}

TEST_F(Movement, PartyGlidesFourPixelsPerUpdate) {
    enter(0, 2, 2);
    state.walk(DOWN);
    EXPECT_FALSE(state.standing());
    EXPECT_TRUE(state.moving);
    const short ys[] = {44, 48, 52, 56, 60};
    const short frames[] = {1, 0, 1, 0, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(state.moved());
        state.updateMap();
        EXPECT_EQ(state.partyPosition, Point2D(40, ys[i]));
        EXPECT_EQ(state.cameraPosition, state.partyPosition);
        EXPECT_EQ(state.partyFrame, frames[i]);
        EXPECT_EQ(state.partyDirection, DOWN);
    }
    EXPECT_TRUE(state.standing());
    EXPECT_TRUE(state.moved());
    EXPECT_FALSE(state.moved());
}

// A target off the four-pixel grid is met exactly rather than overshot for ever.
TEST_F(Movement, GlideStopsOnTargetsOffTheSpeedGrid) {
    enter(0, 0, 0);
    state.trail.push_back(Point2D(6, -3));
    state.moving = true;
    state.updateMap();
    EXPECT_EQ(state.partyPosition, Point2D(4, -3));
    state.updateMap();
    EXPECT_EQ(state.partyPosition, Point2D(6, -3));
    EXPECT_TRUE(state.moved());
}

TEST_F(Movement, MovedNeedsAStepInProgress) {
    enter(0, 2, 2);
    EXPECT_FALSE(state.moving);
    EXPECT_FALSE(state.moved()); // on the target, but no step started
    state.move(2, 2);
    EXPECT_TRUE(state.moved());
    EXPECT_FALSE(state.moved());
}

TEST_F(Movement, ArrowKeysWaitForTheGlide) {
    enter(0, 2, 2);
    state.walk(RIGHT);
    state.updateMap();
    state.walk(DOWN);
    EXPECT_EQ(state.partyDirection, RIGHT);
    EXPECT_EQ(state.trail.size(), 2u);
}

TEST_F(Movement, TrailKeepsTheLastFourTargets) {
    State fresh;
    for (short i = 1; i <= 5; ++i) {
        fresh.move(i, 0);
    }
    EXPECT_EQ(fresh.trail, (std::deque<Point2D>{{40, 0}, {60, 0}, {80, 0}, {100, 0}}));
    fresh.clearTrail();
    EXPECT_TRUE(fresh.trail.empty());
}

// The party entry follows the party; the old tile is freed at once.
TEST_F(Movement, PartyEntryMovesWithTheStep) {
    enter(0, 2, 2);
    ASSERT_TRUE(step(UP));
    ASSERT_TRUE(step(UP));
    EXPECT_TRUE(occupants(2, 1).empty());
    EXPECT_EQ(occupants(2, 0), std::vector<short>{-1});
    EXPECT_EQ(partyTile(), Point2D(2, 0));
}

// A party standing off the map (a start point beyond the edge) cannot walk or use anything.
TEST_F(Movement, PartyOffTheMapStaysPut) {
    enter(0, 9, -3);
    EXPECT_FALSE(step(LEFT));
    EXPECT_FALSE(step(DOWN));
    state.useNPC(NPC::USE_KEY);
    EXPECT_FALSE(state.useDoor());
    EXPECT_EQ(state.mode, State::MAP);
}

// A map change while the party glides puts its entry on the tile it is gliding to, where it
// will stand, and leaves no entry behind once it walks on.
TEST_F(Movement, AMapChangeMidStepPutsThePartyOnItsTarget) {
    addMap(rpg, 6, 6);
    enter(0, 2, 2);
    state.walk(RIGHT);
    state.tickMap();
    ASSERT_FALSE(state.standing());
    state.currentMap = 1; // as the map keys do
    state.initMap();
    EXPECT_EQ(occupants(3, 2), std::vector<short>{-1});
    for (int i = 0; i < 4; ++i) {
        state.tickMap();
    }
    ASSERT_TRUE(step(RIGHT));
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 6; ++y) {
            EXPECT_EQ(occupants(x, y),
                      x == 4 && y == 2 ? std::vector<short>{-1} : std::vector<short>{})
                << x << "," << y;
        }
    }
}
