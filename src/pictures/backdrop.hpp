#pragma once

#include "io/lump.hpp"
#include "pictures/drawable.hpp"

#include <array>
#include <span>

// A full-screen 320 x 200 picture whose pixels index the MasterPalette.
class Backdrop : public Drawable {
  public:
    static constexpr int width = 320;
    static constexpr int height = 200;
    static constexpr int byteCount = width * height;
    static constexpr int recordSize = byteCount;

    Backdrop() : pixels{} {}
    // A picture whose every pixel the caller sets at once (a reader of a whole image): its
    // 64000 bytes are not cleared first.
    struct ToFill {};
    explicit Backdrop(ToFill) {}

    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    // 0 outside the picture.
    short getPixel(int index) const override {
        return index >= 0 && index < byteCount ? pixels[static_cast<std::size_t>(index)] : 0;
    }

    bool operator==(const Backdrop& other) const { return pixels == other.pixels; }

    std::array<unsigned char, byteCount> pixels;
};

// Reads the planar layout (four planes by x mod 4, rows top down); consumes 64000 bytes.
Lump& operator>>(Lump& lump, Backdrop& backdrop);
// The same from the 64000 bytes of `planar`, every pixel set.
void readBackdrop(std::span<const unsigned char, Backdrop::byteCount> planar, Backdrop& backdrop);
// The exact mirror of the reader: 64000 bytes in the planar layout.
void writeBackdrop(Lump& lump, const Backdrop& backdrop);
// The same into the 64000 bytes of `planar`.
void writeBackdrop(const Backdrop& backdrop, std::span<unsigned char, Backdrop::byteCount> planar);
