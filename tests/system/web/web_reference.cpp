// Writes the generated sample archive into WEB_REFERENCE_DIR and the desktop window's pictures
// of it there (desktop-title.png, desktop-map.png, desktop-step.png, desktop-textbox.png): the
// title, the start map after Return, the map after one step right, and the NPC's text box after
// Down and Return; and the demo's title (desktop-demo-title.png)
// when WEB_REFERENCE_DEMO names the demo archive. The browser tests play the same archives on
// the same keys and compare the canvas with these. Also checker.rpg: the sample with a title of
// one-pixel squares, magenta and green, for the tests of how sharply the page scales the picture.

#include "data/archive_writer.hpp"
#include "data/game_file.hpp"
#include "player_session.hpp"
#include "sample_archive.hpp"

#include <gtest/gtest.h>

#include <cstdio>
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

TEST(WebReference, CheckerboardTitle) {
    const char* folder = std::getenv("WEB_REFERENCE_DIR");
    ASSERT_NE(folder, nullptr) << "WEB_REFERENCE_DIR names the folder to write into";
    const std::string sample = std::string(folder) + "/checker-base.rpg";
    std::string error;
    ASSERT_TRUE(writeSampleArchive(sample, &error)) << error;
    LoadedGame game = loadGame(sample);
    ASSERT_EQ(game.problem, "");
    ASSERT_FALSE(game.rpg->backdrops.empty());
    auto& pixels = game.rpg->backdrops[0]->pixels;
    for (int y = 0; y < Backdrop::height; ++y) {
        for (int x = 0; x < Backdrop::width; ++x) {
            pixels[static_cast<std::size_t>(y * Backdrop::width + x)] =
                (x + y) % 2 == 0 ? sample::MAGENTA : sample::GREEN;
        }
    }
    ArchiveWriter archive;
    addGame(archive, *game.rpg, "CHECKER");
    ASSERT_TRUE(archive.writeFile(std::string(folder) + "/checker.rpg", &error)) << error;
    std::remove(sample.c_str());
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
