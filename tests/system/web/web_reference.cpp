// Writes the generated sample archive into WEB_REFERENCE_DIR and the desktop window's pictures
// of it there (desktop-title.png, desktop-map.png, desktop-step.png, desktop-textbox.png): the
// title, the start map after Return, the map after one step right, and the NPC's text box after
// Down and Return; and the demo's title (desktop-demo-title.png)
// when WEB_REFERENCE_DEMO names the demo archive. The browser tests play the same archives on
// the same keys and compare the canvas with these.

#include "player_session.hpp"
#include "sample_archive.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(WebReference, DesktopPicturesOfTheSampleGame) {
    const char* folder = std::getenv("WEB_REFERENCE_DIR");
    ASSERT_NE(folder, nullptr) << "WEB_REFERENCE_DIR names the folder to write into";
    const std::string archive = std::string(folder) + "/sample.rpg";
    std::string error;
    ASSERT_TRUE(writeSampleArchive(archive, &error)) << error;

    PlayerSession session(RPGPLAY_BINARY, folder);
    ASSERT_NO_FATAL_FAILURE(session.start(archive));
    session.shot("desktop-title");
    ASSERT_NO_FATAL_FAILURE(session.press("Return"));
    session.shot("desktop-map");
    ASSERT_NO_FATAL_FAILURE(session.press("Right", 1200));
    session.shot("desktop-step");
    // Facing the NPC below, the action key opens its text box.
    ASSERT_NO_FATAL_FAILURE(session.press("Down"));
    ASSERT_NO_FATAL_FAILURE(session.press("Return"));
    session.shot("desktop-textbox");
    EXPECT_TRUE(session.running());
}

TEST(WebReference, DesktopPictureOfTheDemoTitle) {
    const char* folder = std::getenv("WEB_REFERENCE_DIR");
    const char* demo = std::getenv("WEB_REFERENCE_DEMO");
    if (!folder || !demo) {
        GTEST_SKIP() << "WEB_REFERENCE_DIR and WEB_REFERENCE_DEMO name the folder and the demo";
    }
    PlayerSession session(RPGPLAY_BINARY, folder);
    ASSERT_NO_FATAL_FAILURE(session.start(demo));
    session.shot("desktop-demo-title");
}

} // namespace
