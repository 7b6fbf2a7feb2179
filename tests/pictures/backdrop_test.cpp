/*
 * Checks how 64000 planar bytes become a 320 by 200 backdrop and go back again. The bytes form
 * four planes of 16000; plane p holds the pixels with x % 4 == p, 80 bytes to a row, top row
 * first, while pixel indices count rows from the bottom. Single bytes are placed by hand first,
 * then a round trip is made, then each pixel is held against a formula. The last test covers the
 * bounds of the 20 by 20 Maptile.
 */
#include "pictures/backdrop.hpp"
#include "pictures/maptile.hpp"

#include <gtest/gtest.h>

#include <vector>

TEST(Backdrop, PlanarBytesLandAtTheirPixels) {
    std::vector<unsigned char> bytes(64000, 0);
    struct Case {
        int byte;
        int pixel;
    };
    // Byte 48005 shows the mapping: 3 * 16000 + 5 is plane 3, byte 5 of the top row, so x = 5 * 4
    // + 3 = 23.
    const Case cases[] = {
        {0, 199 * 320},                      // top-left
        {1, 199 * 320 + 4},                  // (4, 0)
        {79, 199 * 320 + 316},               // end of the first plane row
        {80, 198 * 320},                     // x = 0, second row from the top
        {200 * 80, 199 * 320 + 1},           // first byte of plane 1: (1, 0)
        {3 * 16000 + 5, 199 * 320 + 3 + 20}, // plane 3
        {63999, 319},                        // x = 319, bottom row
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        // The marks 200 to 206 are distinct, nonzero and above 127, so a byte read as signed would
        // fail as well.
        bytes[static_cast<std::size_t>(cases[k].byte)] = static_cast<unsigned char>(k + 200);
    }
    auto lump = Lump::fromBytes(bytes);
    Backdrop backdrop;
    lump >> backdrop;
    EXPECT_EQ(lump.tell(), 64000);
    EXPECT_EQ(backdrop.getWidth(), 320);
    EXPECT_EQ(backdrop.getHeight(), 200);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(backdrop.getPixel(cases[k].pixel), static_cast<short>(k + 200))
            << "byte " << cases[k].byte;
    }
    EXPECT_EQ(backdrop.getPixel(1), 0);
}

TEST(Backdrop, WriterMirrorsTheReader) {
    auto original = std::make_unique<Backdrop>();
    for (std::size_t i = 0; i < original->pixels.size(); ++i) {
        // Without i / 320 the rows would repeat every four, because 4 * 320 * 31 is a multiple of
        // 256, and swapped rows could go unseen.
        original->pixels[i] = static_cast<unsigned char>(i * 31 + i / 320);
    }
    auto out = Lump::inMemory();
    writeBackdrop(out, *original);
    ASSERT_EQ(out.bytes().size(), 64000u);
    // Pins the first byte to the top-left pixel; a round trip alone would pass if reader and
    // writer shared a wrong order.
    EXPECT_EQ(out.bytes()[0], original->pixels[199 * 320]);

    auto in = Lump::fromBytes(out.bytes());
    auto copy = std::make_unique<Backdrop>();
    in >> *copy;
    EXPECT_EQ(*copy, *original);
}

// Every pixel against the layout's plain formula, in both directions, for patterns that tell the
// planes, the rows and every byte of a 16-byte step apart, high bytes included.
TEST(Backdrop, EveryPixelSitsWhereTheLayoutSays) {
    // Pixel (5, 198) gives 1 * 16000 + 1 * 80 + 1 = 16081.
    auto planarIndex = [](int x, int y) { return (x % 4) * 16000 + (199 - y) * 80 + x / 4; };
    struct Pattern {
        const char* name;
        unsigned char (*value)(int byte);
    };
    const Pattern patterns[] = {
        {"ramp", [](int b) { return static_cast<unsigned char>(b % 251); }},
        {"high bytes", [](int b) { return static_cast<unsigned char>(0x80 | (b * 7 + b / 80)); }},
        {"alternating", [](int b) { return static_cast<unsigned char>(b % 2 ? 0xFF : 0x00); }},
        {"plane and row",
         [](int b) {
             // Plane in the top two bits, row modulo 64 below: byte 48085 is plane 3, row 1, so
             // 0xC1.
             return static_cast<unsigned char>((b / 16000) << 6 | (b % 16000 / 80) % 64);
         }},
        {"scattered",
         [](int b) {
             // The product must be unsigned, as it is meant to wrap; in int it would overflow.
             return static_cast<unsigned char>((static_cast<unsigned>(b) * 2654435761u) >> 24);
         }},
    };
    for (const Pattern& pattern : patterns) {
        std::vector<unsigned char> planar(64000);
        for (int b = 0; b < 64000; ++b) {
            planar[static_cast<std::size_t>(b)] = pattern.value(b);
        }
        auto lump = Lump::fromBytes(planar);
        auto backdrop = std::make_unique<Backdrop>();
        lump >> *backdrop;
        int wrong = 0;
        for (int y = 0; y < 200 && wrong < 5; ++y) {
            for (int x = 0; x < 320; ++x) {
                if (backdrop->getPixel(y * 320 + x) !=
                    planar[static_cast<std::size_t>(planarIndex(x, y))]) {
                    ADD_FAILURE() << pattern.name << ": pixel (" << x << ", " << y << ")";
                    ++wrong;
                }
            }
        }
        auto out = Lump::inMemory();
        writeBackdrop(out, *backdrop);
        EXPECT_EQ(out.bytes(), planar) << pattern.name;
    }
}

TEST(Backdrop, OutOfRangePixelsAndShortInputReadAsZero) {
    auto lump = Lump::fromBytes(std::vector<unsigned char>{7});
    Backdrop backdrop;
    // Filled with ones so that the zero expected at pixel 0 can only come from the reader.
    backdrop.pixels.fill(1);
    lump >> backdrop;
    EXPECT_TRUE(lump.failed());
    EXPECT_EQ(backdrop.getPixel(199 * 320), 7);
    EXPECT_EQ(backdrop.getPixel(0), 0);
    for (int index : {-1, 64000}) {
        EXPECT_EQ(backdrop.getPixel(index), 0);
    }
}

TEST(Maptile, IsTwentySquareAndSafeOutOfRange) {
    Maptile tile;
    EXPECT_EQ(tile.getWidth(), 20);
    EXPECT_EQ(tile.getHeight(), 20);
    tile.pixels[399] = 255;
    EXPECT_EQ(tile.getPixel(399), 255);
    EXPECT_EQ(tile.getPixel(400), 0);
    EXPECT_EQ(tile.getPixel(-1), 0);
}
