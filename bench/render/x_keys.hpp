#pragma once

// X11 calls of the idle probe, kept apart: X11's own Window, Drawable and Font types clash with
// the game's classes of those names.

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

// The X window of the current GL context.
unsigned long currentGLWindow();

// What the key sender types.
enum class KeyPlan {
    // 'x' at irregular moments, 37 to 143 ms apart (a key the title screen ignores).
    IDLE_KEYS,
    // Right arrow every 100 ms for 2 s, then Left arrow for 2 s, and so on: the party walks back
    // and forth without a pause (a key that arrives mid-step is ignored).
    WALK,
};

// Sends key presses and releases to `window` through the X server until `stop`, noting when
// each was sent.
void sendKeys(unsigned long window, KeyPlan plan, const std::atomic<bool>& stop,
              std::vector<std::chrono::steady_clock::time_point>& sent, std::mutex& guard);
