#pragma once

#include <array>
#include <string>
#include <vector>

using Rgb = std::array<int, 3>;

// A picture of a window's content, top row first.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    Rgb at(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // How many pixels of the rectangle have exactly this colour.
    int count(const Rgb& colour, int left, int top, int right, int bottom) const;
    bool savePng(const std::string& path) const;
};

// The content of window `window` (an X window id) on the current DISPLAY; empty when it cannot
// be read.
Screenshot captureWindow(unsigned long window, int width, int height);
