/*
 * Applies one picture routine to each frame in span order, with no count or separator between
 * them.
 */
#include "pictures/sprite_frames.hpp"

void readFrames(Lump& lump, std::span<PaletteGraphics> frames) {
    for (auto& frame : frames) {
        // The frame's size must already be set.
        lump >> frame;
    }
}

void writeFrames(Lump& lump, std::span<const PaletteGraphics> frames) {
    for (const auto& frame : frames) {
        lump << frame;
    }
}

void writeFramesColumnPacked(Lump& lump, std::span<const PaletteGraphics> frames) {
    for (const auto& frame : frames) {
        writeColumnPacked(lump, frame);
    }
}
