// The real player walking through a two-way door and bumping into the wall beside the arrival,
// driven with real key events and checked on screenshots of its window.

#include "player_session.hpp"
#include "sample_archive.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const Rgb green = {0, 255, 0};
const Rgb blue = {0, 0, 255};
const Rgb red = {255, 0, 0};

// Pixels of the tile left of the party (tiles are 40 pixels wide in the window) and of the
// party itself.
constexpr int besideX = 280;
constexpr int centreX = 320;
constexpr int centreY = 200;

// A step and the door at its end take five map updates of two 56 ms ticks.
constexpr int stepTime = 1200;

TEST(PlayerDoors, ABumpRightAfterComingThroughATwoWayDoorIsRefused) {
    const std::string archive =
        std::string(SCREENSHOT_DIR) + "/doors-" + std::to_string(getpid()) + ".rpg";
    std::string error;
    ASSERT_TRUE(writeDoorArchive(archive, &error)) << error;
    PlayerSession session(RPGPLAY_BINARY, SCREENSHOT_DIR);
    ASSERT_NO_FATAL_FAILURE(session.start(archive));
    ASSERT_NO_FATAL_FAILURE(session.press("Return"));
    Screenshot start = session.shot("doors-1-start");
    EXPECT_EQ(start.at(besideX, centreY), green);
    EXPECT_EQ(start.at(centreX, centreY), red);

    // One step right onto the door: the party arrives on the blue map.
    ASSERT_NO_FATAL_FAILURE(session.press("Right", stepTime));
    Screenshot arrived = session.shot("doors-2-arrived");
    EXPECT_EQ(arrived.at(besideX, centreY), blue);
    EXPECT_EQ(arrived.at(centreX, centreY), red);

    // Right again, against the wall beside the arrival door: refused, the door does not fire.
    ASSERT_NO_FATAL_FAILURE(session.press("Right", stepTime));
    Screenshot bumped = session.shot("doors-3-bumped");
    EXPECT_EQ(bumped.at(besideX, centreY), blue) << "the bump took the party back through the door";
    EXPECT_EQ(bumped.at(centreX, centreY), red);

    // A step away and back onto the door takes the party home the other way.
    ASSERT_NO_FATAL_FAILURE(session.press("Left", stepTime));
    EXPECT_EQ(session.shot("doors-4-stepped-away").at(besideX, centreY), blue);
    ASSERT_NO_FATAL_FAILURE(session.press("Right", stepTime));
    Screenshot home = session.shot("doors-5-home");
    EXPECT_EQ(home.at(besideX, centreY), green);
    EXPECT_EQ(home.at(centreX, centreY), red);
    EXPECT_TRUE(session.running());
    std::remove(archive.c_str());
}

} // namespace
