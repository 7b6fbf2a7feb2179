#pragma once

#include "io/lump.hpp"
#include "pictures/drawable.hpp"

#include <array>

// One 8 x 8 font glyph held in a 10 x 10 grid: the glyph in rows and columns 1..8, a one-cell
// margin around it. Cell (row r, column c) is cells[r * 10 + c], row 0 at the bottom.
class Character : public Drawable {
  public:
    static constexpr int gridSize = 10;
    static constexpr int cellCount = gridSize * gridSize;
    static constexpr int glyphSize = 8;
    static constexpr int byteCount = 8;

    enum Cell { EMPTY = 0, GLYPH = 1, OUTLINE = 2 };

    // The glyph without its margin, although getPixel addresses the whole 10 x 10 grid.
    int getWidth() const override { return glyphSize; }
    int getHeight() const override { return glyphSize; }
    // The low 16 bits of cells[index]; 0 outside 0..99.
    short getPixel(int index) const override {
        return index >= 0 && index < cellCount
                   ? static_cast<short>(cells[static_cast<std::size_t>(index)])
                   : 0;
    }

    int& cell(int row, int column) {
        return cells[static_cast<std::size_t>(row * gridSize + column)];
    }
    int cell(int row, int column) const {
        return cells[static_cast<std::size_t>(row * gridSize + column)];
    }

    bool operator==(const Character& other) const { return cells == other.cells; }

    std::array<int, cellCount> cells{};
};

// Fills the glyph from 8 column bytes (leftmost first, bit 0 the top pixel), then outlines it:
// every empty cell edge-on to a glyph pixel becomes OUTLINE. The margin keeps what it held.
void decodeGlyph(Character& glyph, const unsigned char* columns);

// Consumes 8 bytes and builds the outline.
Lump& operator>>(Lump& lump, Character& glyph);
// The glyph writer: one byte per glyph row, bottom row first, bit k set when cell (row, k + 1) is
// not empty. This is not the reader's layout (rows, and outline cells count as set).
Lump& operator<<(Lump& lump, const Character& glyph);
// The exact mirror of the reader: 8 column bytes of the glyph pixels.
void writeGlyphColumns(Lump& lump, const Character& glyph);
