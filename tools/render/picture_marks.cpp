/*
 * Draws marks straight into an RgbaImage and enlarges one. The marks go pixel by pixel through
 * put, which overwrites, or blend, which mixes with what is there; both ignore coordinates outside
 * the image, so a mark may run over an edge. scalePicture replaces the image, so positions and
 * tile sizes given afterwards must be in enlarged pixels.
 */
#include "picture_marks.hpp"

#include <cstring>

namespace {

// Digits 0-9 and a comma, 3 x 5 pixels, one row a byte (bit 2 the left column).
constexpr unsigned char smallGlyphs[11][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 2, 2, 4},
};

void put(RgbaImage& image, int x, int y, std::array<unsigned char, 4> colour) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height) {
        std::memcpy(image.at(x, y), colour.data(), 4);
    }
}

// Mixes `amount` of 255 parts of `colour` into the pixel.
void blend(RgbaImage& image, int x, int y, std::array<unsigned char, 4> colour, int amount) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return;
    }
    unsigned char* p = image.at(x, y);
    for (int c = 0; c < 3; ++c) {
        // The division rounds down. Mixing black into 255 leaves 165 at amount 90 and 55 at amount
        // 200.
        p[c] = static_cast<unsigned char>((p[c] * (255 - amount) + colour[c] * amount) / 255);
    }
    p[3] = 255;
}

// "X,Y" with its top-left corner at (x, y), on a black box one pixel larger all round.
void label(RgbaImage& image, int x, int y, const std::string& text) {
    constexpr std::array<unsigned char, 4> white = {255, 255, 255, 255};
    constexpr std::array<unsigned char, 4> black = {0, 0, 0, 255};
    // A character takes 3 columns and a gap, and the box's left margin adds one: "5,10" makes a
    // box 17 wide.
    const int width = static_cast<int>(text.size()) * 4 + 1;
    for (int dy = 0; dy < 7; ++dy) {
        for (int dx = 0; dx < width; ++dx) {
            put(image, x + dx, y + dy, black);
        }
    }
    for (std::size_t k = 0; k < text.size(); ++k) {
        // The text may hold only digits and commas; another character would index outside
        // smallGlyphs.
        const int glyph = text[k] == ',' ? 10 : text[k] - '0';
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (smallGlyphs[glyph][row] & (4 >> column)) {
                    put(image, x + 1 + static_cast<int>(k) * 4 + column, y + 1 + row, white);
                }
            }
        }
    }
}

} // namespace

bool scalePicture(RgbaImage& image, int scale, std::string* problem) {
    if (scale == 1) {
        return true;
    }
    // Held in 64 bits so that the product is compared before anything is narrowed to int. 1000 x
    // 1000 at scale 16 is 256000000 pixels and passes; at 17 it is 289000000 and is refused.
    const long long width = static_cast<long long>(image.width) * scale;
    const long long height = static_cast<long long>(image.height) * scale;
    if (width * height > mostPicturePixels) {
        *problem = "at scale " + std::to_string(scale) + " the picture would be " +
                   std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
                   std::to_string(mostPicturePixels);
        return false;
    }
    RgbaImage scaled(static_cast<int>(width), static_cast<int>(height));
    for (int y = 0; y < scaled.height; ++y) {
        const unsigned char* from = image.at(0, y / scale);
        unsigned char* to = scaled.at(0, y);
        for (int x = 0; x < scaled.width; ++x) {
            std::memcpy(to + static_cast<std::size_t>(x) * 4,
                        from + static_cast<std::size_t>(x / scale) * 4, 4);
        }
    }
    image = std::move(scaled);
    return true;
}

// The size counts both edges: with x 40 and size 20 the sides are columns 40 and 59.
void outlineSquare(RgbaImage& image, int x, int y, int size, std::array<unsigned char, 4> colour) {
    for (int k = 0; k < size; ++k) {
        put(image, x + k, y, colour);
        put(image, x + k, y + size - 1, colour);
        put(image, x, y + k, colour);
        put(image, x + size - 1, y + k, colour);
    }
}

void drawTileGrid(RgbaImage& image, int tile) {
    constexpr std::array<unsigned char, 4> black = {0, 0, 0, 255};
    // Whole tiles only: 210 pixels of 20-pixel tiles give 10 columns, and the strip from 200 on
    // gets lines but no label.
    const int columns = image.width / tile;
    const int rows = image.height / tile;
    // Each tile's top and left edges; every fifth darker, so that tiles can be counted.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool left = x % tile == 0;
            const bool top = y % tile == 0;
            if (!left && !top) {
                continue;
            }
            // Both edges are judged together so that a crossing is blended once, at the darker
            // strength if either line is a fifth.
            const bool fifth = (left && (x / tile) % 5 == 0) || (top && (y / tile) % 5 == 0);
            blend(image, x, y, black, fifth ? 200 : 90);
        }
    }
    // Labels come after the lines and start one pixel in, which keeps their boxes off the labelled
    // tile's own top and left lines.
    for (int row = 0; row < rows; row += 5) {
        for (int column = 0; column < columns; column += 5) {
            label(image, column * tile + 1, row * tile + 1,
                  std::to_string(column) + "," + std::to_string(row));
        }
    }
}
