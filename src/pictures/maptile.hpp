#pragma once

#include "pictures/drawable.hpp"

#include <array>

// One 20 x 20 map tile whose pixels index the MasterPalette. Tiles are cut out of a tileset
// picture by the tileset reader, which fills `pixels` directly (bottom row first).
class Maptile : public Drawable {
  public:
    static constexpr int size = 20;
    static constexpr int pixelCount = size * size;

    int getWidth() const override { return size; }
    int getHeight() const override { return size; }
    // 0 outside the tile.
    short getPixel(int index) const override {
        return index >= 0 && index < pixelCount ? pixels[static_cast<std::size_t>(index)] : 0;
    }

    bool operator==(const Maptile& other) const { return pixels == other.pixels; }

    std::array<unsigned char, pixelCount> pixels{};
};
