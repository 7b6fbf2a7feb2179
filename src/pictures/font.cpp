/*
 * Moves the font between a lump and its glyph array in code order; the two writers share one
 * header and differ in the routine that packs each glyph.
 */
#include "pictures/font.hpp"

Lump& operator>>(Lump& lump, Font& font) {
    lump.readBSAVE();
    auto block = lump.readBlock(Font::byteCount);
    // With no block to decode, the glyphs already held stay unchanged.
    if (block.empty()) {
        return lump;
    }
    const unsigned char* in = block.data();
    for (auto& glyph : font.characters) {
        decodeGlyph(glyph, in);
        in += Character::byteCount;
    }
    return lump;
}

Lump& operator<<(Lump& lump, const Font& font) {
    lump.writeBSAVE(Font::byteCount);
    for (const auto& glyph : font.characters) {
        lump << glyph;
    }
    return lump;
}

void writeFontColumns(Lump& lump, const Font& font) {
    lump.writeBSAVE(Font::byteCount);
    for (const auto& glyph : font.characters) {
        writeGlyphColumns(lump, glyph);
    }
}
