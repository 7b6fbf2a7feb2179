// The offscreen back end against the real window: the demo played with the same keys on the
// same virtual clock, once in a GLUT window on a private X server (its content read from the
// server) and once offscreen; the title, the start map, a text box and a battle must match
// pixel for pixel.

#include "data/rpg.hpp"
#include "glx_current.hpp"
#include "io/lump.hpp"
#include "screen_capture.hpp"
#include "support/archive_fixture.hpp"
#include "ui/glut_window.hpp"
#include "ui/offscreen_context.hpp"
#include "ui/offscreen_window.hpp"
#include "xvfb_display.hpp"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int width = 640;
constexpr int height = 400;

std::unique_ptr<RPG> loadDemo() {
    return fixture::loadFile(RPGPLAY_DEMO);
}

// The real window with the test's clock in place of GLUT's.
class ClockedGLUTWindow : public GLUTWindow {
  public:
    using GLUTWindow::GLUTWindow;
    int getTime() override { return now; }
    int now = 0;
};

// Plays the same moments on any window: `tick` runs one tick, `grab` takes the picture.
struct Scenes {
    std::vector<Screenshot> shots;
};

template <class W>
Scenes play(W& window, const std::function<void(W&)>& tick,
            const std::function<Screenshot(W&)>& grab) {
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            tick(window);
        }
    };
    Scenes scenes;
    scenes.shots.push_back(grab(window)); // the title
    window.perform(Command::ACTION);
    ticks(7);
    scenes.shots.push_back(grab(window)); // the start map, its figures on the move
    window.perform(Command::LEFT);
    window.perform(Command::ACTION);
    ticks(3);
    scenes.shots.push_back(grab(window)); // the trainer's text box with its choice
    window.perform(Command::ACTION);
    ticks(2);
    scenes.shots.push_back(grab(window)); // the practice battle
    return scenes;
}

Screenshot fromRgba(const std::vector<unsigned char>& rgba) {
    Screenshot shot;
    shot.width = width;
    shot.height = height;
    shot.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0, j = 0; j < shot.rgb.size(); i += 4, j += 3) {
        shot.rgb[j] = rgba[i];
        shot.rgb[j + 1] = rgba[i + 1];
        shot.rgb[j + 2] = rgba[i + 2];
    }
    return shot;
}

int differingPixels(const Screenshot& a, const Screenshot& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); i += 3) {
        if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) {
            ++differing;
        }
    }
    return differing;
}

TEST(OffscreenDrawing, MatchesTheWindowPixelForPixel) {
    // The server ends with the process (the GL library still talks to it at exit).
    static auto* display = new XvfbDisplay;
    std::string error;
    ASSERT_TRUE(display->start(&error)) << error;
    static char name[] = "offscreen";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);

    // The window first: the game's random numbers start from the same seed in each run.
    std::srand(1);
    auto windowGame = loadDemo();
    ClockedGLUTWindow window("GUI Test", width, height, 0, 0, windowGame.get());
    glutDisplayFunc([] {});
    for (int i = 0; i < 20; ++i) {
        glutMainLoopEvent();
    }
    GlxCurrent glx;
    ASSERT_TRUE(glx.remember());
    Scenes onScreen = play<ClockedGLUTWindow>(
        window,
        [](ClockedGLUTWindow& w) {
            w.now = w.lastTick + Window::tickInterval;
            w.main();
        },
        [&](ClockedGLUTWindow& w) {
            w.draw();
            glx.sync();
            return captureWindow(glx.window(), width, height);
        });
    glx.release();

    std::srand(1);
    auto offscreenGame = loadDemo();
    OffscreenContext offscreen;
    ASSERT_TRUE(offscreen.open(width, height, &error)) << error;
    OffscreenWindow unseen(offscreenGame.get(), &offscreen);
    Scenes drawnOffscreen = play<OffscreenWindow>(
        unseen, [](OffscreenWindow& w) { w.tick(); },
        [](OffscreenWindow& w) { return fromRgba(w.picture()); });
    offscreen.release();
    glx.restore();

    const char* names[] = {"title", "start-map", "text-box", "battle"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const Screenshot& a = onScreen.shots[i];
        const Screenshot& b = drawnOffscreen.shots[i];
        ASSERT_EQ(a.width, width) << names[i];
        a.savePng(std::string(SCREENSHOT_DIR) + "/window-" + names[i] + ".png");
        b.savePng(std::string(SCREENSHOT_DIR) + "/offscreen-" + names[i] + ".png");
        EXPECT_EQ(differingPixels(a, b), 0) << names[i];
    }
    // Four different pictures, so the comparison compares something.
    EXPECT_GT(differingPixels(onScreen.shots[0], onScreen.shots[1]), width * height / 2);
    EXPECT_GT(differingPixels(onScreen.shots[1], onScreen.shots[2]), 5000);
    EXPECT_GT(differingPixels(onScreen.shots[2], onScreen.shots[3]), width * height / 2);
}

} // namespace
