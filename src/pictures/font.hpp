#pragma once

#include "io/lump.hpp"
#include "pictures/character.hpp"

#include <array>

// The 256 glyphs of the game font, indexed by character code.
struct Font {
    static constexpr int glyphCount = 256;
    static constexpr int byteCount = glyphCount * Character::byteCount;
    static constexpr int recordSize = Lump::bsaveHeaderBytes + byteCount;

    // An independent copy of glyph `code`; every code is valid.
    Character getCharacter(unsigned char code) const { return characters[code]; }

    bool operator==(const Font&) const = default;

    std::array<Character, glyphCount> characters{};
};

// Reads the BSAVE header (its result is ignored), then 256 glyphs of 8 bytes, code 0 first.
Lump& operator>>(Lump& lump, Font& font);
// Writes a BSAVE header of length 2048 and the 256 glyphs with the glyph writer.
Lump& operator<<(Lump& lump, const Font& font);
// The exact mirror of the reader: the header and 256 glyphs in column layout.
void writeFontColumns(Lump& lump, const Font& font);
