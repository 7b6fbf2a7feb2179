#pragma once

#include "io/lump.hpp"
#include "pictures/palette_graphics.hpp"

#include <array>

// A hero's battle sprite: eight 32 x 40 frames kept in file order.
struct HeroGraphics {
    static constexpr int frameWidth = 32;
    static constexpr int frameHeight = 40;
    static constexpr int frameCount = 8;
    static constexpr int byteCount = frameCount * frameWidth * frameHeight / 2;
    static constexpr int recordSize = byteCount;

    HeroGraphics();

    bool operator==(const HeroGraphics&) const = default;

    std::array<PaletteGraphics, frameCount> frames;
};

// The eight frames in element order with the sprite reader; 5120 bytes.
Lump& operator>>(Lump& lump, HeroGraphics& set);
// The eight frames in element order with the sprite writer.
Lump& operator<<(Lump& lump, const HeroGraphics& set);
// The eight frames in the reader's layout, so they read back unchanged.
void writeColumnPacked(Lump& lump, const HeroGraphics& set);
