#pragma once

#include "game_build.hpp"
#include "source_text.hpp"

#include <functional>
#include <string>
#include <vector>

// A picture as read from the sources: values row by row from the top row down. Every value is
// a colour index or a sprite pixel, so it fits a byte.
struct PixelArt {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> values;

    int at(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
    const unsigned char* row(int y) const {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    PixelArt mirrored() const;
};

using ArtValue = std::function<int(char, const SourceLine&)>;

// The rows of a width x height picture drawn as (width / scale) x (height / scale) characters,
// each standing for a scale x scale square, as written.
struct ArtRows {
    int width = 0;
    int height = 0;
    int scale = 1;
    SourcePlace first;
    std::vector<std::string_view> rows; // views of their lines, in the text the build keeps
    std::vector<int> columns;           // where each row starts on its line
};
ArtRows takeArtRows(SourceCursor& cursor, int width, int height, int scale,
                    const std::string& what);
// `value` turns a character into a pixel value.
PixelArt paintArt(const ArtRows& rows, const ArtValue& value);
// The same into `pixels`, rows.width x rows.height of them, the bottom row first when `bottomUp`
// (as records keep them): nothing else is written. Null `pixels`: the characters are only
// checked.
void paintArtInto(const ArtRows& rows, const ArtValue& value, unsigned char* pixels, bool bottomUp);
PixelArt readArt(SourceCursor& cursor, int width, int height, int scale, const ArtValue& value,
                 const std::string& what);

// Characters of 8-bit art name master-palette colours (as the colour table defines them).
ArtValue masterColorArt(const GameBuild& game);
// Characters of 16-colour sprite art: '.' is 0 (see-through), 1-9 and a-f are 1..15.
int spriteArtValue(char c, const SourceLine& line);

// The scale word of a keyword line ("scale N"), 1 when absent; it must divide `size`.
int artScale(const SourceLine& line, std::size_t at, int size);

// Copies art into the record pictures, whose row 0 is the bottom row.
void toPaletteGraphics(const PixelArt& art, PaletteGraphics& picture);
void toMaptile(const PixelArt& art, Maptile& tile);
void toBackdrop(const PixelArt& art, Backdrop& backdrop);
