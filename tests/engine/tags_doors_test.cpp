#include "engine_fixture.hpp"

#include <climits>

using namespace engine_test;

TEST(Tags, ConditionsWithNoTagSet) {
    State state;
    for (auto [n, holds] : {std::pair{5, false},
                            {-5, true},
                            {1, true},
                            {0, false},
                            {-1, false},
                            {2, false},
                            {-2, true},
                            {32767, false},
                            {-32768, true}}) {
        EXPECT_EQ(state.checkTag(n), holds) << n;
    }
    EXPECT_TRUE(state.tags.empty());
}

TEST(Tags, SettingGrowsTheArrayToTheTag) {
    State state;
    state.setTag(40);
    ASSERT_EQ(state.tags.size(), 39u);
    for (int k = 0; k < 38; ++k) {
        EXPECT_FALSE(state.tags[k]) << k;
    }
    EXPECT_TRUE(state.tags[38]);
    EXPECT_TRUE(state.checkTag(40));
    EXPECT_FALSE(state.checkTag(-40));

    State other;
    other.setTag(-7);
    ASSERT_EQ(other.tags.size(), 6u);
    EXPECT_EQ(other.tags, std::vector<bool>(6, false));
    EXPECT_FALSE(other.checkTag(7));
    EXPECT_TRUE(other.checkTag(-7));
}

TEST(Tags, SetThenClear) {
    State state;
    state.setTag(3);
    EXPECT_TRUE(state.checkTag(3));
    state.setTag(-3);
    EXPECT_FALSE(state.checkTag(3));
    EXPECT_TRUE(state.checkTag(-3));
}

TEST(Tags, FixedNumbersChangeNothing) {
    State state;
    state.setTag(4);
    for (int n : {-1, 0, 1}) {
        state.setTag(n);
    }
    EXPECT_EQ(state.tags, (std::vector<bool>{false, false, true}));
}

// Tags come from 16-bit fields; numbers beyond that range never grow the array and read as off.
TEST(Tags, NumbersBeyondTheRecordRange) {
    State state;
    state.setTag(-32768);
    EXPECT_EQ(state.tags.size(), 32767u);
    state.setTag(INT_MAX);
    state.setTag(INT_MIN);
    state.setTag(40000);
    EXPECT_EQ(state.tags.size(), 32767u);
    EXPECT_FALSE(state.checkTag(INT_MAX));
    EXPECT_TRUE(state.checkTag(INT_MIN));
}

namespace {

class Doors : public Game {
  protected:
    void SetUp() override {
        start = &addMap(rpg, 6, 6);
        addMap(rpg, 3, 3);
        destination = &addMap(rpg, 12, 8);
        setDoor(*destination, 4, 10, 6);
        setDoor(*start, 1, 2, 2).links.push_back(DoorLink(4, 2, 0, 0));
    }

    // Walks from (1, 2) onto the door at (2, 2) and plays the tick to its end.
    void walkThrough() {
        enter(0, 1, 2);
        ASSERT_TRUE(step(1));
    }

    Map* start = nullptr;
    Map* destination = nullptr;
};

} // namespace

TEST_F(Doors, StepOntoADoorEntersTheLinkedMap) {
    walkThrough();
    EXPECT_EQ(state.currentMap, 2);
    EXPECT_EQ(state.partyPosition, Point2D(200, 120));
    EXPECT_EQ(state.cameraPosition, Point2D(200, 120));
    EXPECT_EQ(state.mapSize, Point2D(12, 8));
    EXPECT_EQ(state.tileDoors[10][6], 4);
    EXPECT_EQ(state.trail, std::deque<Point2D>{Point2D(200, 120)});
    EXPECT_FALSE(state.moving);
    EXPECT_TRUE(state.standing());
    // No entry of the old map survives, and the party holds its arrival tile at once.
    EXPECT_TRUE(state.tileOccupants[2][2].empty());
    EXPECT_EQ(state.tileOccupants[10][6], std::vector<short>{-1});
}

// The step-on check of the same tick runs on the arrival tile.
TEST_F(Doors, StepOnNPCAtTheArrivalReacts) {
    addTextbox(rpg);
    addTextbox(rpg);
    addNPC(*destination, 1, NPC::STEP_ON);
    place(*destination, 0, 0, 10, 6);
    walkThrough();
    EXPECT_EQ(state.currentMap, 2);
    EXPECT_EQ(state.mode, State::TEXTBOX);
    EXPECT_EQ(state.currentTextbox, 1);
}

// Arriving on a door does not use it; a later step ending there does.
TEST_F(Doors, ArrivalDoesNotTriggerTheDoorThere) {
    destination->doors[4].links.push_back(DoorLink(1, 0, 0, 0));
    walkThrough();
    EXPECT_EQ(state.currentMap, 2);
    ASSERT_TRUE(step(0));
    ASSERT_TRUE(step(2));
    EXPECT_EQ(state.currentMap, 0);
    EXPECT_EQ(state.partyPosition, Point2D(40, 40));
}

TEST_F(Doors, UseDoorMovesOnlyTheParty) {
    enter(0, 2, 2);
    auto grid = state.tileOccupants;
    EXPECT_TRUE(state.useDoor());
    EXPECT_EQ(state.currentMap, 2);
    EXPECT_EQ(state.partyPosition, Point2D(200, 120));
    EXPECT_EQ(state.tileOccupants, grid);
    EXPECT_EQ(state.trail.back(), Point2D(40, 40));
}

TEST_F(Doors, TheHigherDoorOnATileAndTheFirstLinkAreUsed) {
    setDoor(*start, 0, 2, 2).links.push_back(DoorLink(0, 1, 0, 0));
    setDoor(*start, 1, 2, 2).links.push_back(DoorLink(0, 1, 0, 0)); // second link of door 1
    enter(0, 2, 2);
    EXPECT_TRUE(state.useDoor());
    EXPECT_EQ(state.currentMap, 2);
}

struct DoorCase {
    const char* what;
    bool enabled;
    bool linked;
    short destDoor, destMap;
    short arrivalX, arrivalY; // of the destination door
};

// Doors that cannot be used, or whose link leads nowhere, leave everything as it was.
TEST_F(Doors, DoorsThatDoNotTakeTheParty) {
    const DoorCase cases[] = {
        {"disabled", false, true, 4, 2, 10, 6},
        {"no links", true, false, 4, 2, 10, 6},
        {"missing map", true, true, 4, 3, 10, 6},
        {"negative map", true, true, 4, -1, 10, 6},
        {"door 100", true, true, 100, 2, 10, 6},
        {"door -1", true, true, -1, 2, 10, 6},
        {"arrival right of the map", true, true, 4, 2, 12, 6},
        {"arrival below the map", true, true, 4, 2, 10, 8},
        {"arrival on row -1", true, true, 4, 2, 10, -1},
    };
    for (const DoorCase& c : cases) {
        DoorLocation& door = setDoor(*start, 1, 2, 2, c.enabled);
        door.links.clear();
        if (c.linked) {
            door.links.push_back(DoorLink(c.destDoor, c.destMap, 0, 0));
        }
        setDoor(*destination, 4, c.arrivalX, c.arrivalY);
        enter(0, 2, 2);
        EXPECT_FALSE(state.useDoor()) << c.what;
        EXPECT_EQ(state.currentMap, 0) << c.what;
        EXPECT_EQ(state.partyPosition, Point2D(40, 40)) << c.what;
    }
}

// Right after arriving through a door that leads back, a step against a wall or the map edge is
// refused as anywhere else: the arrival door does not fire, the battle countdown does not run
// and the step-on NPC of the arrival tile does not speak again.
TEST_F(Doors, ABumpRightAfterArrivingIsRefused) {
    addTextbox(rpg);
    addTextbox(rpg);
    addNPC(*destination, 1, NPC::STEP_ON);
    addEnemy(rpg, 0);
    addFormation(rpg, 0, {{1, 5, 5}});
    addFormationSet(rpg, 1, 0);
    struct Case {
        const char* what;
        short doorX;
        int wallBits;
    } cases[] = {{"wall on the right", 10, 2}, {"right edge of the map", 11, 0}};
    for (const Case& c : cases) {
        setDoor(*destination, 4, c.doorX, 6).links = {DoorLink(1, 0, 0, 0)};
        destination->passability.resize(12, 8);
        setCell(destination->passability, c.doorX, 6, c.wallBits);
        destination->zones.resize(12, 8);
        setCell(destination->zones, c.doorX, 6, 1);
        place(*destination, 0, 0, c.doorX, 6);
        walkThrough();
        ASSERT_EQ(state.currentMap, 2) << c.what;
        ASSERT_EQ(state.mode, State::TEXTBOX) << c.what;
        state.useTextbox();
        ASSERT_EQ(state.mode, State::MAP);
        const int countdown = state.battleTrigger;

        EXPECT_FALSE(step(1)) << c.what;
        EXPECT_EQ(state.currentMap, 2) << c.what;
        EXPECT_EQ(state.partyPosition, Point2D(static_cast<short>(c.doorX * 20), 120));
        EXPECT_EQ(state.partyDirection, 1);
        EXPECT_EQ(state.battleTrigger, countdown) << c.what;
        EXPECT_EQ(state.mode, State::MAP) << c.what;
        EXPECT_EQ(occupants(c.doorX, 6), (std::vector<short>{0, -1})) << c.what;
    }
}

// From the moment it arrives on a map (game start, a door, the map keys) the party holds its
// tile: an NPC walking into it is refused before the party's first step there.
TEST_F(Doors, ThePartyHoldsItsTileFromItsArrival) {
    NPC& npc = addNPC(*destination);
    npc.moveType = 2; // walks straight on, turns round when refused
    NPCLocation& walker = place(*destination, 0, 0, 10, 5, 2);
    auto expectRefused = [&](State& game, const char* arrival) {
        EXPECT_EQ(game.tileOccupants[10][6], std::vector<short>{-1}) << arrival;
        game.updateMap();
        EXPECT_EQ(walker.y, 5) << arrival;
        EXPECT_EQ(walker.direction, 0) << arrival;
    };

    walkThrough();
    expectRefused(state, "door");

    state.currentMap = 0; // as the map keys do
    state.initMap();
    state.currentMap = 2;
    state.initMap();
    expectRefused(state, "map keys");

    rpg.general.startMap = 2;
    rpg.general.startX = 10;
    rpg.general.startY = 6;
    State started;
    started.startGame(&rpg);
    expectRefused(started, "game start");
}
