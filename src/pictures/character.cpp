#include "pictures/character.hpp"

#include <bit>

namespace {

constexpr int grid = Character::gridSize;

// Cell (row, column) of the grid, as `cells` holds it.
constexpr int at(int row, int column) {
    return row * grid + column;
}

} // namespace

void decodeGlyph(Character& glyph, const unsigned char* columns) {
    int* cells = glyph.cells.data();
    for (int x = 0; x < Character::glyphSize; ++x) {
        for (int b = 0; b < 8; ++b) {
            // Bit 0 is the top pixel of the column, which is row 8 of the grid.
            cells[at(8 - b, x + 1)] = (columns[x] >> b) & 1;
        }
    }
    // Outlines only around the pixels that are set: most glyphs of a font are blank or sparse.
    for (int x = 0; x < Character::glyphSize; ++x) {
        for (unsigned bits = columns[x]; bits != 0; bits &= bits - 1) {
            const int cell = at(8 - std::countr_zero(bits), x + 1);
            for (int step : {-grid, grid, -1, 1}) {
                if (cells[cell + step] == Character::EMPTY) {
                    cells[cell + step] = Character::OUTLINE;
                }
            }
        }
    }
}

Lump& operator>>(Lump& lump, Character& glyph) {
    auto block = lump.readBlock(Character::byteCount);
    if (!block.empty()) {
        decodeGlyph(glyph, block.data());
    }
    return lump;
}

Lump& operator<<(Lump& lump, const Character& glyph) {
    char rows[Character::byteCount];
    for (int r = 1; r <= Character::glyphSize; ++r) {
        unsigned byte = 0;
        for (int k = 0; k < 8; ++k) {
            byte |= static_cast<unsigned>(glyph.cells[at(r, k + 1)] != Character::EMPTY) << k;
        }
        rows[r - 1] = static_cast<char>(byte);
    }
    lump.writeBuffer(rows, Character::byteCount);
    return lump;
}

void writeGlyphColumns(Lump& lump, const Character& glyph) {
    char columns[Character::byteCount];
    for (int x = 0; x < Character::glyphSize; ++x) {
        unsigned byte = 0;
        for (int b = 0; b < 8; ++b) {
            byte |= static_cast<unsigned>(glyph.cells[at(8 - b, x + 1)] == Character::GLYPH) << b;
        }
        columns[x] = static_cast<char>(byte);
    }
    lump.writeBuffer(columns, Character::byteCount);
}
