/*
 * Turns screenshots into measurements a test can judge, and polls the window until a condition
 * holds.
 */
#include "demo_screens.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

Rgb paletteColour(int red, int green, int blue) {
    // Spreads 0..63 over 0..255 by repeating the top two bits at the bottom: 63 gives 252 + 3 =
    // 255, 18 gives 72 + 1 = 73.
    auto widen = [](int component) { return component * 4 + component / 16; };
    return {widen(red), widen(green), widen(blue)};
}

double shiftedMatch(const Screenshot& before, const Screenshot& after, int dx, int dy) {
    if (before.width != after.width || before.height != after.height) {
        return 0;
    }
    // These bounds keep both x and x + dx inside the picture: dx = -40 starts at 40, dx = 40 stops
    // 40 short of the right edge.
    const int left = std::max(0, -dx);
    const int right = std::min(before.width, before.width - dx);
    const int top = std::max(0, -dy);
    const int bottom = std::min(before.height, before.height - dy);
    long same = 0;
    long all = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            same += before.at(x, y) == after.at(x + dx, y + dy) ? 1 : 0;
            ++all;
        }
    }
    return all > 0 ? static_cast<double>(same) / static_cast<double>(all) : 0;
}

Screenshot waitForScreen(PlayerSession& session, const std::string& name,
                         const std::function<bool(const Screenshot&)>& shows, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Screenshot picture = session.capture();
    // An empty capture is never handed to `shows`; it counts as not there yet.
    while (!(picture.width > 0 && shows(picture)) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        picture = session.capture();
    }
    session.save(picture, name);
    return picture;
}
