#pragma once

#include "io/lump.hpp"
#include "pictures/drawable.hpp"

#include <span>
#include <vector>

// A sprite of any size whose pixels (0..15) index a TuvoPalette.
class PaletteGraphics : public Drawable {
  public:
    PaletteGraphics() = default;
    // A zeroed width x height picture; a negative size, or one too large to index with an int,
    // gives an empty 0 x 0 picture.
    PaletteGraphics(int width, int height);

    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    // 0 outside the picture.
    short getPixel(int index) const override {
        return index >= 0 && static_cast<std::size_t>(index) < pixels.size()
                   ? pixels[static_cast<std::size_t>(index)]
                   : 0;
    }

    // Bytes one record of this size takes in a sprite lump.
    int byteCount() const { return width * height / 2; }

    bool operator==(const PaletteGraphics& other) const {
        return width == other.width && height == other.height && pixels == other.pixels;
    }

    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// The record of one of the three enemy picture lumps: a square picture `Side` pixels wide.
template <int Side> struct EnemyPictureRecord {
    static constexpr int side = Side;
    static constexpr int recordSize = Side * Side / 2;
};
using SmallEnemyPicture = EnemyPictureRecord<34>;
using MediumEnemyPicture = EnemyPictureRecord<50>;
using LargeEnemyPicture = EnemyPictureRecord<80>;

// Fills the pixels from the 4-bit column-packed layout: columns left to right, each from the top
// down, two pixels a byte (upper one in the high nibble). With an odd height the bottom row has no
// partner and reads as 0. `bytes` must hold width * (height / 2) bytes.
void decodeColumnPacked(PaletteGraphics& picture, std::span<const unsigned char> bytes);

// Reads a picture whose size is already set; consumes width * height / 2 bytes.
Lump& operator>>(Lump& lump, PaletteGraphics& picture);
// The sprite writer: pixels in index order, neighbours paired (pixels[2i] high, pixels[2i+1]
// low). This is not the reader's layout; a picture written so does not read back unchanged.
Lump& operator<<(Lump& lump, const PaletteGraphics& picture);
// The exact mirror of the reader: width * height / 2 bytes that read back to the same picture.
void writeColumnPacked(Lump& lump, const PaletteGraphics& picture);
