// The real player on an archive that is replaced while it plays: with --watch it plays the new
// one from the same place; without it nothing is watched and the old game stays on show.

#include "player_session.hpp"
#include "sample_archive.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

const Rgb green = {0, 255, 0};
const Rgb blue = {0, 0, 255};
const Rgb red = {255, 0, 0};

TEST(WatchingPlayer, AReplacedArchiveIsPlayedFromTheSamePlaceOnlyWithWatch) {
    for (bool watching : {true, false}) {
        SCOPED_TRACE(watching ? "--watch" : "no --watch");
        const std::string name = watching ? "watch" : "no-watch";
        const std::string path =
            std::string(SCREENSHOT_DIR) + "/" + name + "-" + std::to_string(getpid()) + ".rpg";
        std::string error;
        ASSERT_TRUE(writeSampleArchive(path, &error)) << error;
        PlayerSession session(RPGPLAY_BINARY, SCREENSHOT_DIR);
        std::vector<std::string> options;
        if (watching) {
            options.push_back("--watch");
        }
        ASSERT_NO_FATAL_FAILURE(session.start(path, options));
        ASSERT_NO_FATAL_FAILURE(session.press("Return"));
        Screenshot before = session.shot(name + "-1-before");
        EXPECT_EQ(before.at(120, 40), blue) << "the sample map's odd columns";

        // The door game (all green) written as the build writes: a new file renamed over.
        ASSERT_TRUE(writeDoorArchive(path + ".new", &error)) << error;
        ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
        Screenshot after;
        for (int i = 0; i < 30; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            after = session.capture();
            if (after.width > 0 && after.at(120, 40) == green) {
                break;
            }
        }
        session.save(after, name + "-2-after");
        EXPECT_TRUE(session.running());
        if (watching) {
            EXPECT_EQ(after.at(120, 40), green) << "the new map";
            EXPECT_EQ(after.at(320, 200), red) << "the party on its tile, in the middle";
        } else {
            EXPECT_EQ(after.at(120, 40), blue) << "the old map, untouched";
        }
        std::remove(path.c_str());
    }
}

} // namespace
