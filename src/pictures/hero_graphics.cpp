/*
 * Hands the whole frame array to the shared frame routines, which treat each picture in turn.
 */
#include "pictures/hero_graphics.hpp"

#include "pictures/sprite_frames.hpp"

HeroGraphics::HeroGraphics() {
    // Reading depends on this size: 32 * 40 / 2 = 640 bytes a frame.
    frames.fill(PaletteGraphics(frameWidth, frameHeight));
}

Lump& operator>>(Lump& lump, HeroGraphics& set) {
    readFrames(lump, set.frames);
    return lump;
}

Lump& operator<<(Lump& lump, const HeroGraphics& set) {
    writeFrames(lump, set.frames);
    return lump;
}

void writeColumnPacked(Lump& lump, const HeroGraphics& set) {
    writeFramesColumnPacked(lump, set.frames);
}
