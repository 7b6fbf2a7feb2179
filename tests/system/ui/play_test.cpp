// The real player under a private X server, driven with real key events (xdotool, through the
// XTEST extension) and checked on screenshots of its window.

#include "player_session.hpp"
#include "sample_archive.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

const Rgb magenta = {255, 0, 255};
const Rgb green = {0, 255, 0};
const Rgb blue = {0, 0, 255};
const Rgb yellow = {255, 255, 0};
const Rgb red = {255, 0, 0};
const Rgb white = {255, 255, 255};
const Rgb black = {0, 0, 0};
const Rgb teal = {0, 130, 130};

// The generated archive the player is started on, removed when the test ends.
struct SampleArchive {
    SampleArchive() {
        std::string error;
        EXPECT_TRUE(writeSampleArchive(path, &error)) << error;
    }
    ~SampleArchive() { std::remove(path.c_str()); }
    SampleArchive(const SampleArchive&) = delete;
    SampleArchive& operator=(const SampleArchive&) = delete;

    const std::string path =
        std::string(SCREENSHOT_DIR) + "/sample-" + std::to_string(getpid()) + ".rpg";
};

TEST(Player, PlaysTheGameFromTheTitleThroughTheMapATextboxAndTheNextMap) {
    const SampleArchive archive;
    PlayerSession session(RPGPLAY_BINARY, SCREENSHOT_DIR);
    ASSERT_NO_FATAL_FAILURE(session.start(archive.path));

    Screenshot title = session.shot("1-title");
    EXPECT_EQ(title.at(320, 200), magenta);
    EXPECT_EQ(title.count(magenta, 0, 0, 640, 400), 640 * 400);

    // The party (red) stands at the centre; columns alternate green and blue, 40 pixels wide.
    ASSERT_NO_FATAL_FAILURE(session.press("Return"));
    Screenshot map = session.shot("2-map");
    EXPECT_EQ(map.at(320, 200), red);
    EXPECT_EQ(map.count(red, 300, 180, 340, 220), 40 * 40);
    EXPECT_EQ(map.at(80, 40), green);
    EXPECT_EQ(map.at(120, 40), blue);

    // One step right scrolls the map a whole column; the party stays at the centre.
    ASSERT_NO_FATAL_FAILURE(session.press("Right", 1200));
    Screenshot stepped = session.shot("3-stepped");
    EXPECT_EQ(stepped.at(80, 40), blue);
    EXPECT_EQ(stepped.at(120, 40), green);
    EXPECT_EQ(stepped.at(320, 200), red);
    EXPECT_EQ(stepped.at(320, 240), white) << "the NPC stands below the party";

    // Facing the NPC (the step down is blocked), the action key opens its text box.
    ASSERT_NO_FATAL_FAILURE(session.press("Down"));
    ASSERT_NO_FATAL_FAILURE(session.press("Return"));
    Screenshot talking = session.shot("4-textbox");
    EXPECT_EQ(talking.at(600, 150), teal);
    EXPECT_GT(talking.count(white, 16, 16, 100, 34), 20) << "the line of text";
    EXPECT_EQ(talking.at(320, 200), red) << "the map stays under the box";

    ASSERT_NO_FATAL_FAILURE(session.press("Return"));
    Screenshot closed = session.shot("5-closed");
    EXPECT_EQ(closed.at(600, 150), stepped.at(600, 150));

    // Zoom 2 shows twice as much, each tile 20 pixels wide; "=" goes back to zoom 1.
    ASSERT_NO_FATAL_FAILURE(session.press("minus"));
    Screenshot wide = session.shot("6-zoom-2");
    EXPECT_EQ(wide.count(red, 310, 190, 330, 210), 20 * 20);
    EXPECT_EQ(wide.count(red, 0, 0, 640, 400), 20 * 20);
    EXPECT_EQ(wide.at(60, 40), black) << "left of the map's first column";
    EXPECT_EQ(wide.at(100, 40), green);
    EXPECT_EQ(wide.at(120, 40), blue);
    ASSERT_NO_FATAL_FAILURE(session.press("equal"));
    EXPECT_EQ(session.shot("7-zoom-1").count(red, 300, 180, 340, 220), 40 * 40);

    // The isometric view turns the scene by 45 degrees about the picture's corner.
    ASSERT_NO_FATAL_FAILURE(session.press("i"));
    Screenshot turned = session.shot("8-isometric");
    EXPECT_EQ(turned.count(red, 300, 180, 340, 220), 0) << "the party is no longer centred";
    EXPECT_GT(turned.count(red, 0, 0, 640, 400), 0);
    ASSERT_NO_FATAL_FAILURE(session.press("i"));

    // The next map: shown from its corner until the next map update brings the camera back to
    // the party, which keeps its place.
    ASSERT_NO_FATAL_FAILURE(session.press("n"));
    Screenshot next = session.shot("9-next-map");
    EXPECT_EQ(next.count(yellow, 0, 0, 640, 400), 640 * 400 - 40 * 40);
    EXPECT_EQ(next.at(320, 200), red);
    EXPECT_TRUE(session.running());
}

TEST(Player, ExplainsAnArchiveThatCannotBeOpened) {
    PlayerSession session(RPGPLAY_BINARY, SCREENSHOT_DIR);
    ASSERT_NO_FATAL_FAILURE(session.start("/nonexistent/game.rpg"));
    ASSERT_NO_FATAL_FAILURE(session.press("Return"));
    Screenshot notice = session.shot("notice");
    EXPECT_GT(notice.count(white, 0, 0, 640, 100), 100) << "a message in the window";
    EXPECT_TRUE(session.running()) << "the player keeps running";
}

} // namespace
