#pragma once

#include "io/lump.hpp"
#include "pictures/palette_graphics.hpp"

#include <span>

// A sprite set's frames on disk are its pictures back to back, element 0 first.
void readFrames(Lump& lump, std::span<PaletteGraphics> frames);
void writeFrames(Lump& lump, std::span<const PaletteGraphics> frames);
void writeFramesColumnPacked(Lump& lump, std::span<const PaletteGraphics> frames);
