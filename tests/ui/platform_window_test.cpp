/*
 * Runs a PlatformWindow without a screen: a fake platform reads its time from a record the test
 * holds and logs the notice of each frame back into it, while a RecordingBackend takes the
 * drawing. A test moves the clock, calls main or sends a key, then looks at the record and the
 * window's state. Time stands still until nextTick, and main shows no frame before a tick is due.
 */
#include "ui/platform_window.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui_test;

namespace {

// What the window asked of its platform; the test sets the clock.
struct PlatformRecord {
    int contextsOpened = 0;
    int now = 0;
    // The notice of every frame shown, in order.
    std::vector<std::string> frames;
};

class FakePlatform : public Platform {
  public:
    explicit FakePlatform(PlatformRecord& record) : record(record) {}
    int openContext(const char*, int, int, int, int) override {
        ++record.contextsOpened;
        return 3;
    }
    int elapsedMilliseconds() override { return record.now; }
    void showFrame(const std::string& notice) override { record.frames.push_back(notice); }

  private:
    // A reference, because the window takes ownership of the platform while the test still has to
    // set the clock and read the frames.
    PlatformRecord& record;
};

// Handed to the window as its backend factory; the casts to RecordingBackend in the tests hold
// because of it.
std::unique_ptr<GraphicsBackend> recordingBackend() {
    return std::make_unique<RecordingBackend>();
}

class PlatformWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = smallGame();
        window =
            std::make_unique<PlatformWindow>(std::make_unique<FakePlatform>(record), "GUI Test",
                                             640, 400, 0, 0, game.get(), recordingBackend);
    }
    // Moves the clock on by one tick interval.
    void nextTick() { record.now += Window::tickInterval; }

    // Members are destroyed in reverse order, so the window goes first, while the game and the
    // record it points to still exist.
    PlatformRecord record;
    std::unique_ptr<RPG> game;
    std::unique_ptr<PlatformWindow> window;
};

TEST_F(PlatformWindowTest, PlaysOnThePlatformsClockAndShowsEveryFrameWithTheNotice) {
    EXPECT_EQ(record.contextsOpened, 1);
    EXPECT_EQ(window->getID(), 3);
    EXPECT_EQ(window->state.mode, State::TITLE);

    window->notice = "game.rpg: the archive holds no map";
    window->main();
    EXPECT_TRUE(record.frames.empty()) << "no tick is due before the interval";
    nextTick();
    window->main();
    EXPECT_EQ(record.frames, std::vector<std::string>{window->notice});

    nextTick();
    window->keyboard('\r', 0, 0);
    EXPECT_EQ(window->state.mode, State::MAP);
    nextTick();
    window->specialKeys(arrowKey::right, 0, 0);
    EXPECT_EQ(window->state.partyDirection, 1);
    // One frame from main and one from each of the two keys, as a key pressed when a tick is due
    // shows a frame too.
    EXPECT_EQ(record.frames.size(), 3u);
    // The view keeps the 640 by 400 shape: 700 * 400 / 640 = 437.5, cut to 437.
    window->reshape(700, 500);
    EXPECT_EQ(static_cast<RecordingBackend&>(*window->backend).viewport,
              (std::vector<int>{30, 18, 700, 437}));
}

TEST_F(PlatformWindowTest, AnotherGameStartsAfreshFromItsTitleWithItsOwnNotice) {
    // Into the first game: walking, zoomed out, turned, a tag set.
    nextTick();
    window->keyboard('\r', 0, 0);
    window->keyboard('-', 0, 0);
    window->keyboard('i', 0, 0);
    window->specialKeys(arrowKey::down, 0, 0);
    // Ten tags, so that index 5, checked below, is set before the games change.
    window->state.tags.assign(10, true);
    window->notice = "first";

    auto second = smallGame(30, 20);
    // Tile (7, 2) is pixel (140, 40) at 20 pixels a tile; the first game starts at (100, 60), so a
    // position carried over would show.
    second->general.startX = 7;
    second->general.startY = 2;
    nextTick();
    window->replaceGame(second.get(), "second");
    // The first database is not used any more.
    game.reset();

    EXPECT_EQ(window->state.mode, State::TITLE);
    EXPECT_EQ(window->state.partyPosition, Point2D(140, 40));
    EXPECT_EQ(window->state.cameraPosition, Point2D(140, 40));
    EXPECT_EQ(window->state.zoom, 1.0);
    EXPECT_EQ(window->viewMode, 0);
    EXPECT_EQ(window->tickCount, 0);
    EXPECT_TRUE(window->state.tags.empty() || !window->state.tags[5]);
    EXPECT_EQ(window->notice, "second");
    EXPECT_EQ(window->backend->rpg, second.get());
    ASSERT_NE(window->backend->textureManager, nullptr);
    EXPECT_EQ(window->backend->textureManager->rpg, second.get());
    EXPECT_EQ(record.frames.back(), "second") << "the new title is shown at once";

    nextTick();
    window->keyboard('\r', 0, 0);
    nextTick();
    window->main();
    EXPECT_EQ(window->state.mode, State::MAP);
    auto& backend = static_cast<RecordingBackend&>(*window->backend);
    // Drops the draws made so far, so that what is found next comes from this one drawScene.
    backend.draws.clear();
    window->drawScene();
    EXPECT_FALSE(backend.draws.empty()) << "the new game's map is drawn";
}

} // namespace
