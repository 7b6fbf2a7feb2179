/*
 * Checks pictures of 4-bit pixels packed two to a byte, with a size given at construction that
 * also fixes how many bytes a read takes: width * height / 2. The reader goes column by column
 * from the left, each from the top row down, high nibble first, while pixel index 0 is the
 * bottom-left corner. The << writer pairs pixels in index order instead, so only writeColumnPacked
 * gives bytes that the reader turns back into the same picture.
 */
#include "pictures/palette_graphics.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A picture whose pixel values differ from their neighbours in every direction.
PaletteGraphics patterned(int width, int height) {
    PaletteGraphics picture(width, height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // Values stay within 0 to 15, as a larger one would not fit its nibble and could not
        // survive a round trip.
        picture.pixels[i] = static_cast<unsigned char>((i * 7 + i / 3) % 16);
    }
    return picture;
}

} // namespace

TEST(PaletteGraphics, SizesAndOutOfRangePixels) {
    PaletteGraphics picture(32, 40);
    EXPECT_EQ(picture.getWidth(), 32);
    EXPECT_EQ(picture.getHeight(), 40);
    EXPECT_EQ(picture.pixels.size(), 1280u);
    EXPECT_EQ(picture.byteCount(), 640);
    picture.pixels[1279] = 9;
    EXPECT_EQ(picture.getPixel(1279), 9);
    for (int index : {-1, 1280, 1 << 30}) {
        EXPECT_EQ(picture.getPixel(index), 0) << index;
    }
}

TEST(PaletteGraphics, NegativeOrOverflowingSizeGivesAnEmptyPicture) {
    struct Case {
        int width;
        int height;
    };
    // Each size beats a simpler check: -4 * -4 is a harmless-looking 16, and 65536 * 65536 is
    // 2^32, too large for a 32-bit int.
    for (Case c : {Case{-1, 20}, Case{20, -1}, Case{-4, -4}, Case{1 << 16, 1 << 16}}) {
        PaletteGraphics picture(c.width, c.height);
        EXPECT_EQ(picture.getWidth(), 0);
        EXPECT_EQ(picture.getHeight(), 0);
        EXPECT_TRUE(picture.pixels.empty());
        auto lump = Lump::fromBytes(std::vector<unsigned char>(8, 0xFF));
        lump >> picture;
        // An empty picture takes no bytes, even with 8 waiting.
        EXPECT_EQ(lump.tell(), 0);
        EXPECT_EQ(picture.getPixel(0), 0);
    }
}

TEST(PaletteGraphics, ReaderPacksColumnsTopDownHighNibbleFirst) {
    // 20 * 20 / 2 = 200 bytes, 10 to a column, so column 1 starts at byte 10.
    std::vector<unsigned char> bytes(200, 0);
    bytes[0] = 0xA5;
    bytes[9] = 0x3C;  // last pair of column 0: rows 1 and 0
    bytes[10] = 0x71; // first byte of column 1
    auto lump = Lump::fromBytes(bytes);
    PaletteGraphics picture(20, 20);
    lump >> picture;
    EXPECT_EQ(lump.tell(), 200);
    // Index 380 is 19 * 20, the top of column 0, and takes the high nibble of 0xA5; 360, one row
    // down, takes the low one.
    EXPECT_EQ(picture.getPixel(380), 10);
    EXPECT_EQ(picture.getPixel(360), 5);
    EXPECT_EQ(picture.getPixel(20), 3);
    EXPECT_EQ(picture.getPixel(0), 12);
    EXPECT_EQ(picture.getPixel(381), 7);
    EXPECT_EQ(picture.getPixel(361), 1);
}

TEST(PaletteGraphics, HeroSizedFrameStartsItsSecondColumnAtByte20) {
    std::vector<unsigned char> bytes(640, 0);
    bytes[0] = 0x12;
    // A column of 40 pixels fills 40 / 2 = 20 bytes.
    bytes[20] = 0x34;
    auto lump = Lump::fromBytes(bytes);
    PaletteGraphics picture(32, 40);
    lump >> picture;
    EXPECT_EQ(picture.getPixel(39 * 32), 1);
    EXPECT_EQ(picture.getPixel(38 * 32), 2);
    EXPECT_EQ(picture.getPixel(39 * 32 + 1), 3);
    EXPECT_EQ(picture.getPixel(38 * 32 + 1), 4);
}

TEST(PaletteGraphics, WriterPairsNeighboursInIndexOrder) {
    PaletteGraphics picture(2, 2);
    picture.pixels = {1, 2, 3, 15};
    auto out = Lump::inMemory();
    out << picture;
    EXPECT_EQ(out.bytes(), (std::vector<unsigned char>{0x12, 0x3F}));

    // That layout is not the reader's: reading it back moves the pixels.
    auto in = Lump::fromBytes(out.bytes());
    // Read as columns, 0x12 puts 1 at index 2 and 2 at index 0, and 0x3F puts 3 at index 3 and 15
    // at index 1.
    PaletteGraphics back(2, 2);
    in >> back;
    EXPECT_EQ(back.pixels, (std::vector<unsigned char>{2, 15, 1, 3}));
}

TEST(PaletteGraphics, ColumnPackedWriterRoundTripsEveryFrameSize) {
    struct Case {
        int width;
        int height;
    };
    // The heights are all even, so no row is left unpaired and the whole picture comes back.
    for (Case c : {Case{20, 20}, Case{32, 40}, Case{34, 34}, Case{50, 50}, Case{80, 80}}) {
        PaletteGraphics original = patterned(c.width, c.height);
        auto out = Lump::inMemory();
        writeColumnPacked(out, original);
        ASSERT_EQ(out.bytes().size(), static_cast<std::size_t>(c.width * c.height / 2));

        auto in = Lump::fromBytes(out.bytes());
        PaletteGraphics copy(c.width, c.height);
        in >> copy;
        EXPECT_EQ(copy, original) << c.width << "x" << c.height;
    }
}

TEST(PaletteGraphics, OddHeightLeavesTheUnpairedBottomRowZero) {
    // 3 x 3: one pair per column (rows 2 and 1); the record is still 3 * 3 / 2 = 4 bytes.
    auto lump = Lump::fromBytes(std::vector<unsigned char>{0x12, 0x34, 0x56, 0xFF, 0xEE});
    PaletteGraphics picture(3, 3);
    // Nines beforehand show that the reader itself clears the bottom row. The fourth byte, 0xFF,
    // is consumed but reaches no pixel.
    picture.pixels.assign(9, 9);
    lump >> picture;
    EXPECT_EQ(lump.tell(), 4);
    EXPECT_EQ(picture.pixels, (std::vector<unsigned char>{0, 0, 0, 2, 4, 6, 1, 3, 5}));

    // One row has no pair at all, yet the read still moves on by 4 * 1 / 2 = 2 bytes.
    PaletteGraphics line(4, 1);
    auto single = Lump::fromBytes(std::vector<unsigned char>{0xFF, 0xFF});
    single >> line;
    EXPECT_EQ(single.tell(), 2);
    EXPECT_EQ(line.pixels, (std::vector<unsigned char>(4, 0)));

    // The mirror writer gives the same record back, the unpaired row lost.
    auto out = Lump::inMemory();
    // The picture never held the spare 0xFF, so the writer fills that place with 0x00.
    writeColumnPacked(out, picture);
    EXPECT_EQ(out.bytes(), (std::vector<unsigned char>{0x12, 0x34, 0x56, 0x00}));
}

TEST(PaletteGraphics, ShortInputReadsAsZeroPastTheEnd) {
    auto lump = Lump::fromBytes(std::vector<unsigned char>{0xAB});
    // Pixel 340 starts out as 13, so the zero expected below shows that the missing bytes were
    // written as zeros, not skipped.
    PaletteGraphics picture = patterned(20, 20);
    lump >> picture;
    EXPECT_TRUE(lump.failed());
    EXPECT_EQ(picture.getPixel(380), 0xA);
    EXPECT_EQ(picture.getPixel(360), 0xB);
    EXPECT_EQ(picture.getPixel(340), 0);
}
