#pragma once

#include "io/lump.hpp"
#include "pictures/palette_graphics.hpp"

#include <array>

// The map sprite of a figure: 4 directions (0 up, 1 right, 2 down, 3 left) x 2 walking frames,
// each 20 x 20. Frame f of direction d is frames[d * 2 + f].
struct WalkaboutGraphics {
    static constexpr int frameSize = 20;
    static constexpr int directionCount = 4;
    static constexpr int framesPerDirection = 2;
    static constexpr int frameCount = directionCount * framesPerDirection;
    static constexpr int byteCount = frameCount * frameSize * frameSize / 2;
    static constexpr int recordSize = byteCount;

    WalkaboutGraphics();

    // Null for a direction outside 0..3 or a frame outside 0..1.
    PaletteGraphics* getFrame(int direction, int frame);
    const PaletteGraphics* getFrame(int direction, int frame) const;

    bool operator==(const WalkaboutGraphics&) const = default;

    std::array<PaletteGraphics, frameCount> frames;
};

// The eight frames in element order with the sprite reader; 1600 bytes.
Lump& operator>>(Lump& lump, WalkaboutGraphics& set);
// The eight frames in element order with the sprite writer.
Lump& operator<<(Lump& lump, const WalkaboutGraphics& set);
// The eight frames in the reader's layout, so they read back unchanged.
void writeColumnPacked(Lump& lump, const WalkaboutGraphics& set);
