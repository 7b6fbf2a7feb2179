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
    // No entry of the old map survives, and the party has none on the new one yet.
    EXPECT_TRUE(state.tileOccupants[2][2].empty());
    EXPECT_TRUE(state.tileOccupants[10][6].empty());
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
