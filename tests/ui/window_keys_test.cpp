/*
 * Presses keys on a TestWindow and checks what they do to the game state and to the projection the
 * backend was given. Most tests call open, which builds a small game and goes straight to the map;
 * those that need a changed database before the window reads it build both themselves. The clock
 * moves only where a test advances it, so a step begun by an arrow key stays unfinished until
 * then.
 */
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

#include <tuple>

using namespace ui_test;

namespace {

class WindowKeysTest : public ::testing::Test {
  protected:
    // Skips the title by setting the mode directly. The party stands on tile (5, 3), pixel (100,
    // 60).
    void open(short width = 40, short height = 25) {
        rpg = smallGame(width, height);
        window = std::make_unique<TestWindow>(rpg.get());
        window->state.mode = State::MAP;
    }
    void press(unsigned char key) { window->keyboard(key, 0, 0); }
    void pressSpecial(int key) { window->specialKeys(key, 0, 0); }

    // Declared before the window, which keeps a plain pointer to it and is therefore destroyed
    // first.
    std::unique_ptr<RPG> rpg;
    std::unique_ptr<TestWindow> window;
};

// "-" doubles the zoom, "=" halves it, and "[" and "]" add and take 0.01; a result out of range
// becomes 1.0. The upper limits fit a view of 16 by 10 tiles at zoom 1: on 40 by 25 tiles zoom 2
// shows 32 by 20 and is kept, while 4 would need 64 by 40. At the lower end 0.25 is kept, but
// 0.125 and 0.205 - 0.01 = 0.195 are not.
TEST_F(WindowKeysTest, ZoomKeysStayWithinTheMapAndTheLowerBound) {
    struct Case {
        short width, height;
        double start;
        const char* keys;
        double zoom;
    } cases[] = {
        {20, 12, 1.0, "-", 1.0},  {40, 25, 1.0, "-", 2.0},   {40, 25, 1.0, "--", 1.0},
        {40, 25, 1.0, "=", 0.5},  {40, 25, 1.0, "===", 1.0}, {40, 25, 0.205, "]", 1.0},
        {40, 25, 1.0, "[", 1.01}, {40, 25, 1.0, "]", 0.99},  {16, 10, 1.0, "[", 1.0},
    };
    for (const Case& c : cases) {
        open(c.width, c.height);
        // Set in the state alone, so the backend learns the zoom from the key press.
        window->state.zoom = c.start;
        for (const char* key = c.keys; *key; ++key) {
            press(static_cast<unsigned char>(*key));
        }
        EXPECT_DOUBLE_EQ(window->state.zoom, c.zoom) << c.keys << " on " << c.width;
        EXPECT_DOUBLE_EQ(window->out().projectionZoom, c.zoom);
        EXPECT_FALSE(window->out().isometricView);
    }
}

TEST_F(WindowKeysTest, ISwitchesTheProjectionAndBack) {
    open();
    press('-');
    press('I');
    EXPECT_EQ(window->viewMode, 1);
    EXPECT_TRUE(window->out().isometricView);
    // Halves the 2.0 that "-" left, so the projection gets 1.0.
    press('=');
    EXPECT_TRUE(window->out().isometricView) << "zooming keeps the projection";
    EXPECT_DOUBLE_EQ(window->out().projectionZoom, 1.0);
    press('i');
    EXPECT_EQ(window->viewMode, 0);
    EXPECT_FALSE(window->out().isometricView);
    EXPECT_DOUBLE_EQ(window->out().projectionZoom, 1.0);
}

TEST_F(WindowKeysTest, NextAndPreviousMapShowTheNewMapFromItsCorner) {
    open();
    addMap(*rpg, 10, 10);
    press('n');
    EXPECT_EQ(window->state.currentMap, 1);
    EXPECT_EQ(window->state.cameraPosition, Point2D(0, 0));
    // (100, 60) is the first map's start tile (5, 3) at 20 pixels a tile; changing the map moves
    // the camera, not the party.
    EXPECT_EQ(window->state.partyPosition, Point2D(100, 60)) << "the party keeps its place";
    EXPECT_EQ(window->state.mapSize, Point2D(10, 10));
    press('N');
    EXPECT_EQ(window->state.currentMap, 0) << "past the last map back to map 0";
    // Below map 0 there is no wrap to the last map.
    press('P');
    EXPECT_EQ(window->state.currentMap, 0);
    press('N');
    press('p');
    EXPECT_EQ(window->state.currentMap, 0);
}

// "P" steps down one number even from a number that names no map (a start map beyond the last
// map); only "N" wraps to map 0.
TEST_F(WindowKeysTest, PreviousMapStepsDownByOneFromANumberWithoutAMap) {
    rpg = smallGame();
    addMap(*rpg, 10, 10);
    // Maps 0 and 1 exist, so 5 names none. It is set before the window is built, as the window
    // takes its start map from the database then.
    rpg->general.startMap = 5;
    window = std::make_unique<TestWindow>(rpg.get());
    window->state.mode = State::MAP;
    ASSERT_EQ(window->state.currentMap, 5);
    press('P');
    EXPECT_EQ(window->state.currentMap, 4);
    press('p');
    press('p');
    EXPECT_EQ(window->state.currentMap, 2);
    press('P');
    EXPECT_EQ(window->state.currentMap, 1);
    EXPECT_EQ(window->state.mapSize, Point2D(10, 10));
    window->state.currentMap = 7;
    // Goes to 0, not on to 8.
    press('N');
    EXPECT_EQ(window->state.currentMap, 0);
}

TEST_F(WindowKeysTest, ArrowsWalkTurnAndWaitForTheStepToEnd) {
    open();
    // A wall on the right side of the party's tile (5, 3).
    rpg->maps.at(0)->passability.row(3)[5] = 2;
    pressSpecial(arrowKey::right);
    EXPECT_EQ(window->state.partyDirection, 1) << "a blocked step still turns the party";
    EXPECT_TRUE(window->state.standing());
    pressSpecial(arrowKey::down);
    EXPECT_EQ(window->state.partyDirection, 2);
    EXPECT_FALSE(window->state.standing());
    // The clock has not moved since the step down began, so the party is still between tiles.
    pressSpecial(arrowKey::left);
    EXPECT_EQ(window->state.partyDirection, 2) << "between tiles nothing happens";
    // The step leads from tile (5, 3) to (5, 4), and 4 * 20 = 80.
    EXPECT_EQ(window->state.trail.back(), Point2D(100, 80));
}

// The party holds its tile from the moment it arrives: a bump against a wall is no step, so the
// door it stands on does not fire, at the start of the game nor right after coming through it.
TEST_F(WindowKeysTest, ABumpOnADoorIsNoStep) {
    rpg = smallGame();
    addMap(*rpg, 10, 10);
    // Each map's door leads to the other map's: tile (5, 3) on map 0 and tile (2, 2) on map 1. A
    // door that fired on a bump would thus show as a change of map.
    for (auto [map, x, y, destination] : {std::tuple{0, 5, 3, 1}, {1, 2, 2, 0}}) {
        Map& on = *rpg->maps.at(map);
        DoorLocation& door = on.doors[0];
        door.setX(static_cast<short>(x));
        door.setY(static_cast<short>(y));
        door.setEnabled(true);
        door.links.push_back(DoorLink(0, static_cast<short>(destination), 0, 0));
        on.passability.row(y)[x] = 2; // a wall on the door tile's right side
    }
    window = std::make_unique<TestWindow>(rpg.get());
    press('\r');
    ASSERT_EQ(window->state.mode, State::MAP);
    // A key, then six map updates: more than a step takes.
    auto pressAndWait = [&](int key) {
        pressSpecial(key);
        for (int tick = 0; tick < 12; ++tick) {
            window->now += 56;
            window->main();
        }
    };
    pressAndWait(arrowKey::right);
    EXPECT_EQ(window->state.currentMap, 0) << "a bump on the start tile";
    // Steps off to tile (4, 3) and back onto (5, 3). The wall is on that tile's far side, so it
    // does not stop the way in.
    pressAndWait(arrowKey::left);
    pressAndWait(arrowKey::right);
    ASSERT_EQ(window->state.currentMap, 1) << "a step onto the door";
    // The party comes out on the other door's tile, (2, 2) * 20 = (40, 40).
    EXPECT_EQ(window->state.partyPosition, Point2D(40, 40));
    pressAndWait(arrowKey::right);
    EXPECT_EQ(window->state.currentMap, 1) << "a bump on the arrival tile";
    EXPECT_EQ(window->state.partyDirection, 1);
}

TEST_F(WindowKeysTest, UpAndDownSwitchTheChoiceInATextbox) {
    open();
    window->state.mode = State::TEXTBOX;
    // 7 is neither choice, so the first press shows that up sets item 1 whatever was there, and
    // does not count down from it.
    window->state.setMenuItem(7);
    std::vector<int> items;
    for (int key : {arrowKey::up, arrowKey::down, arrowKey::up, arrowKey::left}) {
        pressSpecial(key);
        items.push_back(window->state.getMenuItem());
    }
    // Up gives 1, down gives 2, and left leaves the item as it was.
    EXPECT_EQ(items, (std::vector<int>{1, 2, 1, 1}));
}

TEST_F(WindowKeysTest, TheActionKeyLeavesTheTitleAndTheBattle) {
    for (unsigned char key : {'\r', '\n', ' '}) {
        open();
        window->state.mode = State::TITLE;
        press(key);
        EXPECT_EQ(window->state.mode, State::MAP) << int(key);
        // The first press has already led to the map, so the battle is set by hand to try the same
        // key there.
        window->state.mode = State::BATTLE;
        press(key);
        EXPECT_EQ(window->state.mode, State::MAP) << int(key);
    }
    open();
    window->state.mode = State::TITLE;
    // A key that is not an action key must leave the title standing.
    press('x');
    EXPECT_EQ(window->state.mode, State::TITLE);
}

} // namespace
