/*
 * Packs and unpacks 4-bit pixels, two to a byte. The picture's own size decides how many bytes a
 * record takes, so it must be set before a read. Reading and `writeColumnPacked` walk columns from
 * the top down, while `operator<<` walks the pixel array straight through.
 */
#include "pictures/palette_graphics.hpp"

#include <climits>
#include <cstdint>

PaletteGraphics::PaletteGraphics(int width, int height) {
    // Multiplied in 64 bits so that the limit check sees the true product: 65536 x 65536 is
    // 4294967296, which 32 bits cannot hold.
    std::int64_t count = std::int64_t{width} * height;
    if (width < 0 || height < 0 || count > INT_MAX) {
        return;
    }
    this->width = width;
    this->height = height;
    pixels.assign(static_cast<std::size_t>(count), 0);
}

void decodeColumnPacked(PaletteGraphics& picture, std::span<const unsigned char> bytes) {
    const std::size_t w = static_cast<std::size_t>(picture.width);
    const std::size_t h = static_cast<std::size_t>(picture.height);
    const std::size_t pairs = h / 2;
    // The size fields and the pixels are public and can disagree; a mismatch or a short input
    // leaves the picture untouched.
    if (picture.pixels.size() != w * h || bytes.size() < w * pairs) {
        return;
    }
    unsigned char* pixels = picture.pixels.data();
    const unsigned char* in = bytes.data();
    for (std::size_t x = 0; x < w; ++x) {
        // Row h - 1 is the top of the picture; each byte covers it and the row below.
        unsigned char* upper = pixels + (h - 1) * w + x;
        // For a 20 x 20 picture the first byte fills pixels[380] and pixels[360], the next one
        // pixels[340] and pixels[320].
        for (std::size_t p = 0; p < pairs; ++p) {
            unsigned char byte = *in++;
            upper[0] = byte >> 4;
            upper[-static_cast<std::ptrdiff_t>(w)] = byte & 0x0F;
            upper -= 2 * w;
        }
        if (h % 2 != 0) {
            // No nibble covers row 0 here, so it is cleared rather than left with an earlier
            // picture's pixel.
            pixels[x] = 0;
        }
    }
}

Lump& operator>>(Lump& lump, PaletteGraphics& picture) {
    auto block = lump.readBlock(picture.byteCount());
    if (!block.empty()) {
        decodeColumnPacked(picture, block);
    }
    return lump;
}

Lump& operator<<(Lump& lump, const PaletteGraphics& picture) {
    const int count = picture.byteCount();
    // Nothing is written for an empty picture or one holding fewer pixels than the loop would
    // read.
    if (count <= 0 || picture.pixels.size() < static_cast<std::size_t>(2 * count)) {
        return lump;
    }
    std::vector<char> out(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Relies on pixels within 0..15: 3 and 10 pack to 0x3A.
        out[i] = static_cast<char>((picture.pixels[2 * i] << 4) + picture.pixels[2 * i + 1]);
    }
    lump.writeBuffer(out.data(), count);
    return lump;
}

void writeColumnPacked(Lump& lump, const PaletteGraphics& picture) {
    const int count = picture.byteCount();
    const std::size_t w = static_cast<std::size_t>(picture.width);
    const std::size_t h = static_cast<std::size_t>(picture.height);
    if (count <= 0 || picture.pixels.size() != w * h) {
        return;
    }
    // With an odd height the record is a little longer than the pairs; the rest is zeros.
    std::vector<char> out(static_cast<std::size_t>(count), 0);
    std::size_t k = 0;
    for (std::size_t x = 0; x < w; ++x) {
        for (std::size_t p = 0; p < h / 2; ++p) {
            // Rows are taken as the decoder fills them: p = 0 pairs row h - 1 with row h - 2. The
            // mask keeps each pixel inside its nibble.
            unsigned upper = picture.pixels[(h - 1 - 2 * p) * w + x] & 0x0F;
            unsigned lower = picture.pixels[(h - 2 - 2 * p) * w + x] & 0x0F;
            out[k++] = static_cast<char>(upper << 4 | lower);
        }
    }
    lump.writeBuffer(out.data(), count);
}
