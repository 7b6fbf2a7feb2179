#pragma once

#include <array>
#include <string>
#include <vector>

// A picture of RGBA bytes, the top row first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    RgbaImage() = default;
    // Filled with one colour.
    RgbaImage(int width, int height, std::array<unsigned char, 4> colour = {0, 0, 0, 255});

    unsigned char* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const unsigned char* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Writes the picture as a PNG file. False, with why in `error`, when it cannot be written.
bool writePng(const std::string& path, const RgbaImage& image, std::string* error);
// The PNG file of the picture, in memory; empty, with why in `error`, when it cannot be made.
std::string encodePng(const RgbaImage& image, std::string* error);
