#include "ui/window_manager.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

using namespace ui_test;

namespace {

class WindowTickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rpg = smallGame();
        window = std::make_unique<TestWindow>(rpg.get());
    }
    // Runs the tick at `time` and says whether it ran.
    bool tickAt(int time) {
        int before = window->lastTick;
        window->now = time;
        window->main();
        return window->lastTick != before;
    }
    TileAnimationPattern& pattern() { return rpg->tilesets.at(0)->animations[0]; }
    // The first pattern moves one tile on every update.
    void animateByOne() {
        pattern().operations.fill(3);
        pattern().operands[0] = 1;
    }

    std::unique_ptr<RPG> rpg;
    std::unique_ptr<TestWindow> window;
};

TEST_F(WindowTickTest, StartsOnTheTitleWithThePartyOnTheStartTile) {
    EXPECT_EQ(window->state.mode, State::TITLE);
    EXPECT_EQ(window->state.partyPosition, Point2D(100, 60));
    EXPECT_EQ(window->state.cameraPosition, Point2D(100, 60));
    EXPECT_EQ(window->out().viewport, (std::vector<int>{0, 0, 640, 400}));
    EXPECT_EQ(window->out().events.back(), "topDown");
    EXPECT_EQ(window->out().projectionZoom, 1.0);
    EXPECT_NE(window->backend->textureManager, nullptr);
}

TEST_F(WindowTickTest, RunsAtMostOncePer56Milliseconds) {
    EXPECT_FALSE(tickAt(55));
    EXPECT_EQ(window->millisecondsUntilTick(), 1);
    EXPECT_TRUE(tickAt(56));
    EXPECT_EQ(window->millisecondsUntilTick(), 56);
    EXPECT_FALSE(tickAt(111));
    EXPECT_TRUE(tickAt(112));
    EXPECT_EQ(window->millisecondsUntilTick(), 56);
    window->now = 500;
    EXPECT_EQ(window->millisecondsUntilTick(), 0);
}

TEST_F(WindowTickTest, AKeyActsAtOnceButTheTickWaitsForItsTime) {
    ASSERT_TRUE(tickAt(56));
    window->now = 86;
    window->keyboard('\r', 0, 0);
    EXPECT_EQ(window->state.mode, State::MAP);
    EXPECT_EQ(window->frames, 1) << "30 ms after a tick a key does not tick";
    EXPECT_FALSE(tickAt(111));
    EXPECT_TRUE(tickAt(112));
}

TEST_F(WindowTickTest, MapModeAnimatesEveryTickAndWalksEverySecondTick) {
    animateByOne();
    window->state.mode = State::MAP;
    window->specialKeys(arrowKey::right, 0, 0);
    ASSERT_FALSE(window->state.standing());
    std::vector<int> tiles;
    std::vector<int> partyX;
    for (int tick = 1; tick <= 4; ++tick) {
        ASSERT_TRUE(tickAt(56 * tick));
        tiles.push_back(pattern().getTile());
        partyX.push_back(window->state.partyPosition.x);
    }
    EXPECT_EQ(tiles, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(partyX, (std::vector<int>{100, 104, 104, 108}));
}

TEST_F(WindowTickTest, EachModeTicksItsOwnWay) {
    struct Case {
        int mode;
        bool animates;
        bool blinks;
    } cases[] = {{State::TITLE, false, false},
                 {State::BATTLE, false, true},
                 {State::TEXTBOX, true, true},
                 {State::MAP, true, false}};
    animateByOne();
    int time = 0;
    for (const Case& c : cases) {
        window->state.mode = c.mode;
        int tile = pattern().getTile();
        int color = window->state.getSelectedColor();
        ASSERT_TRUE(tickAt(time += 56));
        EXPECT_EQ(pattern().getTile() != tile, c.animates) << c.mode;
        EXPECT_EQ(window->state.getSelectedColor() != color, c.blinks) << c.mode;
    }
}

TEST_F(WindowTickTest, TheTitleIsDrawnTwiceThenOnlyWhenSomethingChanges) {
    int time = 0;
    auto framesAfterTick = [&] {
        tickAt(time += 56);
        return window->frames;
    };
    EXPECT_EQ(framesAfterTick(), 1);
    EXPECT_FALSE(window->waitsForInput()) << "a frame is still owed";
    EXPECT_EQ(framesAfterTick(), 2) << "the first frame is cleared to white, the second to black";
    EXPECT_TRUE(window->waitsForInput()) << "the drawn title changes only on a key";
    EXPECT_EQ(framesAfterTick(), 2) << "an unchanged title is not drawn again";
    window->now = time += 56;
    window->keyboard('x', 0, 0);
    EXPECT_EQ(window->frames, 2) << "a key that changes nothing draws nothing";
    window->now = time += 56;
    window->reshape(700, 500);
    EXPECT_EQ(window->frames, 3);
    EXPECT_TRUE(window->waitsForInput());
    window->now = time += 56;
    window->keyboard('\r', 0, 0);
    EXPECT_EQ(window->state.mode, State::MAP);
    EXPECT_EQ(window->frames, 4) << "the map replaces the title";
    EXPECT_EQ(framesAfterTick(), 4) << "a map where nothing moves is not drawn again";
    EXPECT_FALSE(window->waitsForInput()) << "the map's clock moves tiles and the party";
}

TEST_F(WindowTickTest, AFrameIsDrawnOnlyWhenThePictureChanges) {
    animateByOne();
    window->state.mode = State::MAP;
    int time = 0;
    auto framesOver = [&](int ticks) {
        int before = window->frames;
        for (int i = 0; i < ticks; ++i) {
            tickAt(time += 56);
        }
        return window->frames - before;
    };
    ASSERT_EQ(framesOver(2), 2) << "the first two frames are owed (white, then black)";
    EXPECT_EQ(framesOver(10), 0) << "standing, no animated tile in view";

    // An animated tile in view: a frame whenever its pattern shows another tile.
    Map& map = *rpg->getMap(0);
    map.tilemap.base.row(3)[5] = 160;
    EXPECT_EQ(framesOver(10), 10);
    pattern().operands[0] = 0; // the pattern stands still
    EXPECT_EQ(framesOver(10), 0);

    // The same animated tile outside the view costs no frame.
    map.tilemap.base.row(3)[5] = 1;
    map.tilemap.base.row(24)[39] = 160;
    pattern().operands[0] = 1;
    EXPECT_EQ(framesOver(1), 1) << "the tile that was replaced";
    EXPECT_EQ(framesOver(10), 0);

    // A step moves the picture on every map update (every second tick) until it ends.
    window->now = time;
    window->specialKeys(arrowKey::right, 0, 0);
    EXPECT_EQ(framesOver(10), 5);
    EXPECT_TRUE(window->state.standing());
    EXPECT_EQ(framesOver(10), 0);

    // A key that changes the view, and a reshape, draw at once; a key that changes nothing
    // does not.
    const int before = window->frames;
    window->now = time += 56;
    window->keyboard('x', 0, 0);
    EXPECT_EQ(window->frames, before);
    window->now = time += 56;
    window->keyboard('i', 0, 0);
    EXPECT_EQ(window->frames, before + 1);
    window->now = time += 56;
    window->reshape(640, 400);
    EXPECT_EQ(window->frames, before + 2);
}

TEST_F(WindowTickTest, DrawingOnlyOnChangeLeavesTheGameItsTiming) {
    // The same keys at the same times to two windows; one of them draws on every tick, as the
    // window did before it learnt to skip frames that would not change.
    struct EveryTick : TestWindow {
        using TestWindow::TestWindow;
        void main() override {
            framesOwed = 1 << 20;
            TestWindow::main();
        }
    };
    auto other = smallGame();
    EveryTick always(other.get());
    for (auto* game : {rpg.get(), other.get()}) {
        TileAnimationPattern& animation = game->tilesets.at(0)->animations[0];
        animation.operations.fill(3);
        animation.operands[0] = 1;
        game->getMap(0)->tilemap.base.row(24)[39] = 160;
    }
    auto run = [](TestWindow& w) {
        std::vector<std::vector<int>> states;
        const int keys[] = {'\r',           arrowKey::right, arrowKey::down,
                            arrowKey::down, arrowKey::left,  arrowKey::up};
        int time = 0;
        for (int tick = 0; tick < 80; ++tick) {
            if (tick % 13 == 3) {
                int key = keys[(tick / 13) % 6];
                w.now = time + 20;
                if (key == '\r') {
                    w.keyboard('\r', 0, 0);
                } else {
                    w.specialKeys(key, 0, 0);
                }
            }
            w.now = time += 56;
            w.main();
            const State& s = w.state;
            states.push_back({s.mode, s.partyPosition.x, s.partyPosition.y, s.cameraPosition.x,
                              s.cameraPosition.y, s.partyDirection, s.partyFrame, w.lastTick,
                              w.tickCount, w.rpg->tilesets.at(0)->animations[0].getTile()});
        }
        return states;
    };
    EXPECT_EQ(run(*window), run(always));
    EXPECT_LT(window->frames, always.frames / 2);
}

TEST_F(WindowTickTest, ReshapeKeepsTheAspectWithOffsetsFromTheScaledSize) {
    struct Case {
        int width, height;
        std::vector<int> viewport;
    } cases[] = {{640, 400, {0, 0, 640, 400}},
                 {1000, 400, {0, 0, 640, 400}},
                 {700, 500, {30, 18, 700, 437}},
                 {320, 1000, {0, 0, 320, 200}},
                 {0, 0, {0, 0, 0, 0}}};
    window->now = 56;
    for (const Case& c : cases) {
        window->reshape(c.width, c.height);
        EXPECT_EQ(window->out().viewport, c.viewport) << c.width << " x " << c.height;
    }
    EXPECT_EQ(window->frames, 1) << "reshape ends with the tick";
}

TEST(WindowWithoutGame, StaysInNoGameAndDrawsNothing) {
    TestWindow window(nullptr);
    EXPECT_EQ(window.state.mode, State::NO_GAME);
    EXPECT_EQ(window.backend->rpg, nullptr);
    EXPECT_EQ(window.backend->textureManager, nullptr);
    const unsigned char keys[] = {'\r', ' ', '-', '=', 'i', 'n', 'p'};
    int time = 0;
    for (unsigned char key : keys) {
        window.now = time += 56;
        window.keyboard(key, 0, 0);
        window.specialKeys(arrowKey::up, 0, 0);
    }
    EXPECT_EQ(window.state.mode, State::NO_GAME);
    EXPECT_EQ(window.state.zoom, 1.0);
    EXPECT_GT(window.frames, 0);
    EXPECT_TRUE(window.out().draws.empty());
}

} // namespace

namespace {

TEST(WindowTable, FindsWindowsByIdAndNothingElse) {
    TestWindow window(nullptr);
    std::vector<Window*> saved = WindowManager::viewports;
    WindowManager::viewports = {nullptr, nullptr, &window};
    EXPECT_EQ(WindowManager::windowOf(2), &window);
    EXPECT_EQ(WindowManager::windowOf(1), nullptr);
    EXPECT_EQ(WindowManager::windowOf(3), nullptr);
    EXPECT_EQ(WindowManager::windowOf(-1), nullptr);
    WindowManager::viewports = saved;
}

} // namespace
