#pragma once

// X11 calls of the idle probe, kept apart: X11's own Window, Drawable and Font types clash with
// the game's classes of those names.

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

// The X window of the current GL context.
unsigned long currentGLWindow();

// Sends key presses and releases of 'x' to `window` through the X server at irregular moments
// (37 to 143 ms apart) until `stop`, noting when each was sent.
void sendKeys(unsigned long window, const std::atomic<bool>& stop,
              std::vector<std::chrono::steady_clock::time_point>& sent, std::mutex& guard);
