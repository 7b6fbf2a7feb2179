#include "pictures/font.hpp"

Lump& operator>>(Lump& lump, Font& font) {
    lump.readBSAVE();
    const unsigned char* in = lump.readBlock(Font::byteCount).data();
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
