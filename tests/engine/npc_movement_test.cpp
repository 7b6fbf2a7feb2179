#include "engine_fixture.hpp"

using namespace engine_test;

namespace {

enum { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

class NPCMovement : public Game {
  protected:
    void SetUp() override { map = &addMap(rpg, 7, 7); }

    // Placement 0 of a new NPC with the given move type and speed code, facing `direction`.
    NPCLocation& walker(short moveType, short speedCode, short x, short y, short direction) {
        NPC& npc = addNPC(*map);
        npc.moveType = moveType;
        npc.speed = speedCode;
        return place(*map, static_cast<unsigned>(map->npcs.size() - 1),
                     static_cast<short>(map->npcs.size() - 1), x, y, direction);
    }

    void enterMap() { enter(0, 0, 6); }

    Map* map = nullptr;
};

} // namespace

TEST_F(NPCMovement, StraightWalkerMovesAndUpdatesTheGrid) {
    NPCLocation& npc = walker(2, 4, 3, 3, RIGHT); // speed 4: five updates per step
    enterMap();
    state.updateMap();
    EXPECT_EQ(npc.x, 4);
    EXPECT_EQ(npc.stepsLeft, 5);
    EXPECT_TRUE(occupants(3, 3).empty());
    EXPECT_EQ(occupants(4, 3), std::vector<short>{0});
}

struct TurnCase {
    short moveType;
    short facing;
    short turnedTo;
};

// Facing the map edge (edge mode 0), each walker is refused and turns as its type says.
TEST_F(NPCMovement, RefusedWalkersTurnByMoveType) {
    const TurnCase cases[] = {
        {2, UP, DOWN},  {2, RIGHT, LEFT}, {2, DOWN, UP},    {2, LEFT, RIGHT},
        {3, UP, RIGHT}, {3, RIGHT, DOWN}, {3, DOWN, LEFT},  {3, LEFT, UP},
        {4, UP, LEFT},  {4, RIGHT, UP},   {4, DOWN, RIGHT}, {4, LEFT, DOWN},
    };
    for (const TurnCase& c : cases) {
        map->npcs.clear();
        const short x = c.facing == LEFT ? 0 : c.facing == RIGHT ? 6 : 3;
        const short y = c.facing == UP ? 0 : c.facing == DOWN ? 6 : 3;
        NPCLocation& npc = walker(c.moveType, 1, x, y, c.facing);
        enterMap();
        state.updateMap();
        EXPECT_EQ(npc.direction, c.turnedTo) << "type " << c.moveType << " facing " << c.facing;
        EXPECT_EQ(npc.x, x);
        EXPECT_EQ(npc.y, y);
    }
}

TEST_F(NPCMovement, RandomTurnerFacesAValidDirection) {
    for (int i = 0; i < 20; ++i) {
        map->npcs.clear();
        NPCLocation& npc = walker(5, 1, 3, 0, UP);
        enterMap();
        state.updateMap();
        EXPECT_GE(npc.direction, 0);
        EXPECT_LE(npc.direction, 3);
        EXPECT_EQ(npc.y, 0);
    }
}

TEST_F(NPCMovement, TurnAroundWalkerWalksAwayOnItsNextDecision) {
    setCell(map->passability, 3, 3, 2); // wall on the right
    NPCLocation& npc = walker(2, 3, 3, 3, RIGHT);
    enterMap();
    state.updateMap();
    EXPECT_EQ(npc.direction, LEFT);
    EXPECT_EQ(npc.x, 3);
    state.updateMap();
    EXPECT_EQ(npc.x, 2);
}

struct SpeedCase {
    short code;
    short steps; // map updates that show one step
};

// A step is shown over 20 / speed updates; the next decision comes on the update after.
TEST_F(NPCMovement, StepsLeftBySpeed) {
    const SpeedCase cases[] = {{1, 20}, {2, 10}, {3, 2}, {4, 5}, {5, 4}};
    for (const SpeedCase& c : cases) {
        map->npcs.clear();
        NPCLocation& npc = walker(3, c.code, 0, 3, RIGHT);
        enterMap();
        state.updateMap();
        ASSERT_EQ(npc.x, 1) << "speed code " << c.code;
        EXPECT_EQ(npc.stepsLeft, c.steps);
        for (int update = 0; update < c.steps; ++update) {
            state.updateMap();
        }
        EXPECT_EQ(npc.stepsLeft, 0);
        EXPECT_EQ(npc.x, 1);
        state.updateMap();
        EXPECT_EQ(npc.x, 2) << "speed code " << c.code;
    }
}

// An unknown speed code walks at -1: the count starts at -20 and runs down through the 16-bit
// wrap, so the next decision is 65516 updates away.
TEST_F(NPCMovement, UnknownSpeedWrapsTheCountdown) {
    NPCLocation& npc = walker(3, 6, 0, 3, RIGHT);
    enterMap();
    state.updateMap();
    ASSERT_EQ(npc.x, 1);
    EXPECT_EQ(npc.stepsLeft, -20);
    for (int update = 0; update < 32748; ++update) {
        state.updateMap();
    }
    EXPECT_EQ(npc.stepsLeft, -32768);
    state.updateMap();
    EXPECT_EQ(npc.stepsLeft, 32767);
    for (int update = 0; update < 32767; ++update) {
        state.updateMap();
    }
    EXPECT_EQ(npc.stepsLeft, 0);
    EXPECT_EQ(npc.x, 1);
    state.updateMap();
    EXPECT_EQ(npc.x, 2);
}

TEST_F(NPCMovement, InvalidDirectionNeverDecidesAMove) {
    NPCLocation& npc = walker(2, 1, 3, 3, 7);
    enterMap();
    for (int update = 0; update < 50; ++update) {
        state.updateMap();
    }
    EXPECT_EQ(npc.x, 3);
    EXPECT_EQ(npc.y, 3);
    EXPECT_EQ(npc.direction, 7);
}

struct FrameCase {
    short moveType;
    short speedCode;
    std::vector<short> frames; // after each update
};

TEST_F(NPCMovement, WalkFrames) {
    const FrameCase cases[] = {
        {0, 1, {0, 0, 0}}, // standing still
        {2, 0, {0, 0, 0}}, // speed 0
        {6, 1, {1, 0, 1}}, // types 6 to 8 stand but keep stepping in place
        {8, 2, {1, 0, 1}}, {2, 1, {1, 0, 1}},
    };
    for (const FrameCase& c : cases) {
        map->npcs.clear();
        NPCLocation& npc = walker(c.moveType, c.speedCode, 3, 3, UP);
        enterMap();
        for (short expected : c.frames) {
            state.updateMap();
            EXPECT_EQ(npc.frame, expected) << "type " << c.moveType;
        }
        if (c.moveType != 2) {
            EXPECT_EQ(npc.y, 3);
        }
    }
}

// A stored row of 0 (y = -1) and placements without a definition are never updated.
TEST_F(NPCMovement, SkippedPlacements) {
    NPCLocation& offRow = walker(2, 1, 3, -1, DOWN);
    NPCLocation& undefined = place(*map, 1, 9, 5, 5, UP);
    undefined.frame = 0;
    enterMap();
    state.updateMap();
    EXPECT_EQ(offRow.y, -1);
    EXPECT_EQ(offRow.frame, 0);
    EXPECT_EQ(undefined.y, 5);
    EXPECT_EQ(undefined.frame, 0);
    int x = 5;
    int y = 5;
    EXPECT_FALSE(state.moveMap(1, UP, x, y));
}

TEST_F(NPCMovement, EnclosedWandererStays) {
    setCell(map->passability, 3, 3, 15);
    NPCLocation& npc = walker(1, 1, 3, 3, UP);
    enterMap();
    for (int update = 0; update < 200; ++update) {
        state.updateMap();
        ASSERT_EQ(npc.x, 3);
        ASSERT_EQ(npc.y, 3);
    }
    EXPECT_EQ(occupants(3, 3), std::vector<short>{0});
}

// Free to go anywhere, a wanderer tries a step on about 4 of every 16 decisions, always to a
// neighbouring tile.
TEST_F(NPCMovement, WandererStepsToNeighboursAtTheExpectedRate) {
    map->edgeMode = 1;
    NPCLocation& npc = walker(1, 0, 3, 3, UP); // speed 0: a decision on every update
    enterMap();
    const int updates = 4000;
    int steps = 0;
    for (int update = 0; update < updates; ++update) {
        int x = npc.x;
        int y = npc.y;
        state.updateMap();
        if (npc.x != x || npc.y != y) {
            ++steps;
            int dx = (npc.x - x + 7) % 7;
            int dy = (npc.y - y + 7) % 7;
            ASSERT_TRUE((dx == 0 && (dy == 1 || dy == 6)) || (dy == 0 && (dx == 1 || dx == 6)));
        }
    }
    EXPECT_GT(steps, updates / 4 - 200);
    EXPECT_LT(steps, updates / 4 + 200);
}

// The party's entry moves to its target at once, so an NPC cannot walk into the tile the
// party is gliding to.
TEST_F(NPCMovement, PartyBlocksNPCs) {
    NPCLocation& npc = walker(3, 0, 3, 0, DOWN);
    enter(0, 3, 3);
    state.walk(UP);
    state.updateMap();
    EXPECT_EQ(npc.y, 1);
    state.updateMap();
    EXPECT_EQ(npc.y, 1);
    EXPECT_EQ(npc.direction, LEFT);
    EXPECT_EQ(occupants(3, 2), std::vector<short>{-1});
}
