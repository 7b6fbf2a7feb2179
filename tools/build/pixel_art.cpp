/*
 * Turns pictures drawn as text into pixel values and copies them into record pictures. takeArtRows
 * cuts the rows from the cursor and paintArtInto converts their characters through an ArtValue
 * callback; paintArt and readArt wrap these to return a PixelArt with its top row first. Because
 * taking and painting are separate steps, rows can be taken now and painted later. The final copy
 * functions flip the row order, since records keep the bottom row first.
 */
#include "pixel_art.hpp"

#include <algorithm>
#include <array>
#include <cstring>

PixelArt PixelArt::mirrored() const {
    PixelArt flipped = *this;
    for (int y = 0; y < height; ++y) {
        auto begin = flipped.values.begin() + static_cast<long>(y) * width;
        std::reverse(begin, begin + width);
    }
    return flipped;
}

ArtRows takeArtRows(SourceCursor& cursor, int width, int height, int scale,
                    const std::string& what) {
    // The cursor's place is noted before takeRows moves it, so first points at the first row of
    // the art.
    ArtRows art{width, height, scale, cursor.here(), {}, {}};
    std::string needs = std::to_string(height) + " pixels" +
                        (scale > 1 ? " at scale " + std::to_string(scale) : std::string()) +
                        " need";
    // These are integer divisions, so scale must divide both sides. A 16 x 16 picture at scale 2
    // is 8 rows of 8 characters.
    art.rows = cursor.takeRows(height / scale, width / scale, what, needs, &art.columns);
    return art;
}

PixelArt readArt(SourceCursor& cursor, int width, int height, int scale, const ArtValue& value,
                 const std::string& what) {
    return paintArt(takeArtRows(cursor, width, height, scale, what), value);
}

void paintArtInto(const ArtRows& source, const ArtValue& value, unsigned char* pixels,
                  bool bottomUp) {
    int width = source.width;
    int height = source.height;
    int scale = source.scale;
    int columns = width / scale;
    int rowCount = height / scale;
    const SourcePlace& first = source.first;
    const std::vector<std::string_view>& rows = source.rows;
    auto pixelRow = [&](int y) {
        return pixels + static_cast<std::size_t>(bottomUp ? height - 1 - y : y) *
                            static_cast<std::size_t>(width);
    };
    // A character stands for one value wherever it is: asked once, where it is first drawn
    // (so that a bad one is reported there), and looked up after.
    std::array<int, 256> known;
    // -1 marks a character not yet asked about, so value must return 0 or more for its answer to
    // be remembered.
    known.fill(-1);
    SourceLine line;
    int r = 0;
    int c = 0;
    try {
        for (r = 0; r < rowCount; ++r) {
            const std::string_view row = rows[static_cast<std::size_t>(r)];
            // One row of pixels from the characters, then its copies for the square's other
            // rows.
            unsigned char* top = pixels ? pixelRow(r * scale) : nullptr;
            for (c = 0; c < columns; ++c) {
                const char ch = row[static_cast<std::size_t>(c)];
                int& v = known[static_cast<unsigned char>(ch)];
                if (v < 0) {
                    // Rows are taken to be on consecutive lines. The column is left to the catch
                    // block, which needs it only for a failure.
                    line.place = {first.file, first.line + r};
                    v = value(ch, line);
                }
                if (top && scale == 1) {
                    top[c] = static_cast<unsigned char>(v);
                } else if (top) {
                    // At scale 4, character 2 fills pixels 8 to 11 of the row.
                    std::memset(top + c * scale, v, static_cast<std::size_t>(scale));
                }
            }
            // Starts at 1 because row r * scale is the finished original being copied.
            for (int dy = 1; top && dy < scale; ++dy) {
                std::memcpy(pixelRow(r * scale + dy), top, static_cast<std::size_t>(width));
            }
        }
    } catch (const SourceError& e) {
        // Pointed at the very character.
        SourcePlace at = line.place;
        at.column = static_cast<std::size_t>(r) < source.columns.size()
                        ? source.columns[static_cast<std::size_t>(r)] + c
                        : 0;
        at.fail(e.message());
    }
}

PixelArt paintArt(const ArtRows& source, const ArtValue& value) {
    PixelArt art;
    art.width = source.width;
    art.height = source.height;
    art.values.resize(static_cast<std::size_t>(art.width * art.height));
    paintArtInto(source, value, art.values.data(), false);
    return art;
}

// The returned function keeps a reference to game, so game must outlive it; it sees the colours
// defined at the time of each call.
ArtValue masterColorArt(const GameBuild& game) {
    return [&game](char c, const SourceLine& line) {
        // char may be signed; the cast keeps the index from going negative.
        int index = game.colorOfChar[static_cast<unsigned char>(c)];
        if (index < 0) {
            line.fail(std::string("no colour is drawn with '") + c + "'");
        }
        return index;
    };
}

int spriteArtValue(char c, const SourceLine& line) {
    if (c == '.') {
        return 0;
    }
    if (c >= '1' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    line.fail(std::string("sprite pixels are '.', 1-9 or a-f, not '") + c + "'");
}

int artScale(const SourceLine& line, std::size_t at, int size) {
    if (line.words.size() <= at || line.words[at] != "scale") {
        return 1;
    }
    int scale = line.number(at + 1, 1, size);
    // For size 16, scales 1, 2, 4, 8 and 16 pass, while 3 is refused: it would leave one pixel
    // uncovered.
    if (size % scale != 0) {
        line.fail("scale " + std::to_string(scale) + " does not divide " + std::to_string(size));
    }
    return scale;
}

namespace {

// Copies art, top row first, into pixels whose row 0 is the bottom row.
void copyBottomUp(const PixelArt& art, unsigned char* pixels) {
    for (int y = 0; y < art.height; ++y) {
        std::memcpy(pixels + static_cast<std::size_t>((art.height - 1 - y) * art.width), art.row(y),
                    static_cast<std::size_t>(art.width));
    }
}

} // namespace

void toPaletteGraphics(const PixelArt& art, PaletteGraphics& picture) {
    // A fresh picture gives the buffer the art's own size. toMaptile and toBackdrop write into the
    // buffer they are given, so there the art must fit it.
    picture = PaletteGraphics(art.width, art.height);
    copyBottomUp(art, picture.pixels.data());
}

void toMaptile(const PixelArt& art, Maptile& tile) {
    copyBottomUp(art, tile.pixels.data());
}

void toBackdrop(const PixelArt& art, Backdrop& backdrop) {
    copyBottomUp(art, backdrop.pixels.data());
}
