// Runs the player's own window and main loop on an archive and measures what a scene costs: the
// CPU share of one core, the frames drawn, the intervals between ticks, and how long a key event
// sent to the window takes to reach the key handler. Needs a display (scripts/measure-idle.sh
// starts one).
//
//   idle_probe ARCHIVE [SECONDS] [title|stand|walk]
//
// title: the title screen, with 'x' keys (which it ignores) at irregular moments; stand: the
// start map with the party standing and no keys; walk: the start map with the party walking
// right and left by the arrow keys.

#include "data/rpg.hpp"
#include "io/lump.hpp"
#include "ui/glut_manager.hpp"
#include "ui/glut_window.hpp"

#include "x_keys.hpp"

#include <GL/freeglut.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start, Clock::time_point then) {
    return std::chrono::duration<double, std::milli>(then - start).count();
}

// The window of the player with a stopwatch on its tick and on its key handler.
class ProbeWindow : public GLUTWindow {
  public:
    using GLUTWindow::GLUTWindow;

    // A tick is timed where it starts, whether or not it draws (the title is drawn once).
    void main() override {
        auto start = Clock::now();
        int before = lastTick;
        GLUTWindow::main();
        if (recording && lastTick != before) {
            ticks.push_back(start);
        }
    }
    void keyboard(unsigned char key, int x, int y) override {
        noteKey();
        GLUTWindow::keyboard(key, x, y);
    }
    void specialKeys(int key, int x, int y) override {
        noteKey();
        GLUTWindow::specialKeys(key, x, y);
    }
    void draw() override {
        if (recording) {
            ++frames;
        }
        GLUTWindow::draw();
    }
    void noteKey() {
        if (recording) {
            std::lock_guard<std::mutex> lock(guard);
            handled.push_back(Clock::now());
        }
    }

    bool recording = false;
    long frames = 0;
    std::vector<Clock::time_point> ticks;
    std::mutex guard;
    std::vector<Clock::time_point> handled;
};

struct Probe {
    ProbeWindow* window = nullptr;
    unsigned long xWindow = 0;
    int seconds = 10;
    std::string scene = "title";
    Clock::time_point start;
    rusage usageAtStart{};
    std::thread sender;
    std::vector<Clock::time_point> sent;
    std::atomic<bool> stop{false};
};

Probe probe;

double cpuSeconds(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void finish(int) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Clock::time_point end = Clock::now();
    probe.stop = true;
    probe.sender.join();
    probe.window->recording = false;

    double wall = millisecondsSince(probe.start, end) / 1000.0;
    double cpu = (cpuSeconds(usage) - cpuSeconds(probe.usageAtStart)) / wall * 100.0;

    std::vector<double> intervals;
    const auto& ticks = probe.window->ticks;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        intervals.push_back(millisecondsSince(ticks[i - 1], ticks[i]));
    }
    double mean = 0;
    double meanDeviation = 0;
    double worstDeviation = 0;
    for (double interval : intervals) {
        mean += interval / static_cast<double>(intervals.size());
        double deviation = std::fabs(interval - Window::tickInterval);
        meanDeviation += deviation / static_cast<double>(intervals.size());
        worstDeviation = std::max(worstDeviation, deviation);
    }

    // A key still in flight at the end has no handling time and is not counted.
    std::vector<double> latencies;
    std::lock_guard<std::mutex> lock(probe.window->guard);
    std::size_t pairs = std::min(probe.sent.size(), probe.window->handled.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        latencies.push_back(millisecondsSince(probe.sent[i], probe.window->handled[i]));
    }
    double worstLatency =
        latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());

    std::printf("measured for %.1f s, scene %s\n", wall, probe.scene.c_str());
    std::printf("cpu: %.1f%% of one core\n", cpu);
    std::printf("frames: %ld drawn, %.1f per second\n", probe.window->frames,
                static_cast<double>(probe.window->frames) / wall);
    std::printf("ticks: %zu, interval mean %.2f ms, mean deviation from %d ms %.2f ms, "
                "worst %.2f ms\n",
                intervals.size(), mean, Window::tickInterval, meanDeviation, worstDeviation);
    std::printf("keys: %zu sent, %zu handled, latency median %.2f ms, worst %.2f ms\n",
                probe.sent.size(), probe.window->handled.size(), median(latencies), worstLatency);
    std::fflush(stdout);
    std::_Exit(0);
}

void startMeasuring(int) {
    probe.window->recording = true;
    probe.start = Clock::now();
    getrusage(RUSAGE_SELF, &probe.usageAtStart);
    if (probe.scene == "stand") {
        probe.sender = std::thread([] {});
    } else {
        KeyPlan plan = probe.scene == "walk" ? KeyPlan::WALK : KeyPlan::IDLE_KEYS;
        probe.sender = std::thread(
            [plan] { sendKeys(probe.xWindow, plan, probe.stop, probe.sent, probe.window->guard); });
    }
    glutTimerFunc(static_cast<unsigned>(probe.seconds * 1000), finish, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: idle_probe ARCHIVE [SECONDS] [title|stand|walk]\n");
        return 2;
    }
    probe.seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    probe.scene = argc > 3 ? argv[3] : "title";
    if (probe.scene != "title" && probe.scene != "stand" && probe.scene != "walk") {
        std::fprintf(stderr, "idle_probe: unknown scene %s\n", argv[3]);
        return 2;
    }
    Lump lump(argv[1]);
    RPG rpg;
    lump.read();
    lump >> rpg;
    lump.close();

    GLUTManager manager;
    auto window = std::make_unique<ProbeWindow>("GUI Test", 640, 400, 0, 0, &rpg);
    probe.window = window.get();
    probe.xWindow = currentGLWindow();
    GLUTManager::openWindow(std::move(window));
    if (probe.scene != "title") {
        // On the start map, as after the action key on the title.
        probe.window->state.mode = State::MAP;
    }
    // A second of warming up: the window is mapped and the textures are made.
    glutTimerFunc(1000, startMeasuring, 0);
    manager.run();
    return 0;
}
