/*
 * Turns drawn glyph rows into font characters, and checks that a text uses only characters the
 * font has. readGlyphs works out the number of glyphs from the first row's width, then packs each
 * glyph into column bytes for decodeGlyph. checkFontDraws looks in the same character table, so
 * its answer holds only once the glyph blocks are read.
 */
#include "pixel_art.hpp"
#include "source_parsers.hpp"

#include <cstdio>

// glyphs FIRST: eight rows that draw glyphs FIRST, FIRST + 1, ... side by side, each 8
// characters wide ('#' set, '.' clear) and one space apart.
void readGlyphs(GameBuild& game, SourceCursor& cursor, const SourceLine& header) {
    int first = header.number(1, 0, 255);
    // The rows follow the keyword line directly: a row may start with '#', which elsewhere
    // starts a comment.
    if (cursor.atEnd() || cursor.peek().text.find_first_not_of(" \t") == std::string::npos) {
        header.fail("glyph rows must follow 'glyphs' directly");
    }
    const std::string_view text = cursor.peek().text;
    int width = static_cast<int>(text.find_last_not_of(" \t") - text.find_first_not_of(" \t") + 1);
    // Each glyph takes 9 columns but the last, which has no space after it: width 17 gives 18 / 9
    // = 2. Width 16 gives 1, which needs width 8, so it fails below.
    int count = (width + 1) / (Character::glyphSize + 1);
    if (count < 1 || count * (Character::glyphSize + 1) - 1 != width) {
        cursor.peek().fail("glyph rows are 8 characters a glyph, one space between glyphs");
    }
    if (first + count > Font::glyphCount) {
        header.fail("glyphs run past code 255");
    }
    // Taken before takeRows moves the cursor, so that top.line + y is the line of a bad pixel.
    SourcePlace top = cursor.here();
    const std::vector<std::string_view> rows =
        cursor.takeRows(Character::glyphSize, width, "glyphs", "a glyph needs");
    for (int g = 0; g < count; ++g) {
        Character& glyph = game.rpg.font->characters[static_cast<std::size_t>(first + g)];
        glyph = Character();
        unsigned char columns[Character::glyphSize] = {};
        for (int y = 0; y < Character::glyphSize; ++y) {
            for (int x = 0; x < Character::glyphSize; ++x) {
                char c = rows[static_cast<std::size_t>(y)]
                             [static_cast<std::size_t>(g * (Character::glyphSize + 1) + x)];
                if (c != '#' && c != '.') {
                    SourcePlace{top.file, top.line + y}.fail(
                        std::string("glyph pixels are '#' or '.', not '") + c + "'");
                }
                if (c == '#') {
                    // The top row is the lowest bit: '#' in rows 0 and 2 alone makes the column 5.
                    columns[x] = static_cast<unsigned char>(columns[x] | (1u << y));
                }
            }
        }
        decodeGlyph(glyph, columns);
    }
    game.fontGiven = true;
}

void checkFontDraws(const GameBuild& game, const std::string& text, const SourcePlace& place) {
    // GameBuild::attempt catches this without adding a second mistake.
    if (game.fontBroken) {
        throw AlreadyReported();
    }
    for (char c : text) {
        auto code = static_cast<unsigned char>(c);
        // A glyph equal to a new Character counts as missing; a space may be blank.
        if (code != ' ' && game.rpg.font->characters[code] == Character()) {
            char shown[16];
            std::snprintf(shown, sizeof shown, code >= 32 && code < 127 ? "'%c'" : "byte 0x%02x",
                          code);
            place.fail(std::string("the font has no glyph for ") + shown);
        }
    }
}
