#pragma once

#include "io/lump.hpp"

#include <vector>

// A grid of one byte per map tile: a tile layer, the passability grid or the battle zones.
// Cell (x, y) is byte x of row y; row 0 is the top row. A layer no lump filled is 0 by 0.
class Layer {
  public:
    short getWidth() const { return width; }
    short getHeight() const { return height; }
    // The cell at column x of row y, 0 outside the layer.
    int getTile(int x, int y) const;
    // Row y (width bytes), or null outside the layer.
    const unsigned char* row(int y) const;
    unsigned char* row(int y);
    // Makes an all-zero layer of the given size; an empty one when either side is 0 or less.
    void resize(short newWidth, short newHeight);

    bool operator==(const Layer&) const = default;

    short width = 0;
    short height = 0;
    // height rows of width bytes, one after another.
    std::vector<unsigned char> cells;
};

// BSAVE header, width, height, then the rows. A width or height of 0 or less reads as an empty
// layer; rows the file no longer holds are not read, so the layer keeps only its whole rows.
Lump& operator>>(Lump& lump, Layer& layer);
Lump& operator<<(Lump& lump, Layer& layer);
