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
        original->pixels[i] = static_cast<unsigned char>(i * 31 + i / 320);
    }
    auto out = Lump::inMemory();
    writeBackdrop(out, *original);
    ASSERT_EQ(out.bytes().size(), 64000u);
    EXPECT_EQ(out.bytes()[0], original->pixels[199 * 320]);

    auto in = Lump::fromBytes(out.bytes());
    auto copy = std::make_unique<Backdrop>();
    in >> *copy;
    EXPECT_EQ(*copy, *original);
}

TEST(Backdrop, OutOfRangePixelsAndShortInputReadAsZero) {
    auto lump = Lump::fromBytes(std::vector<unsigned char>{7});
    Backdrop backdrop;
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
