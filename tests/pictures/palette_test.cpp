/*
 * Checks the colour types in memory and as bytes. A Color is three little-endian shorts with
 * components meant to lie in 0..63. A MasterPalette lump is 1550 bytes: a 7-byte header, 256
 * colours of 6 bytes and a 7-byte trailer; reading one appends to the colours already held. A
 * TuvoPalette is 16 unsigned bytes. Lookups out of range give black or zero, so callers need no
 * check of their own.
 */
#include "pictures/color.hpp"
#include "pictures/master_palette.hpp"
#include "pictures/tuvo_palette.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

MasterPalette gradientPalette() {
    MasterPalette palette;
    for (int i = 0; i < MasterPalette::colorCount; ++i) {
        // Each component stays in 0..63; colour 1 is (1, 7, 62), so swapped components show.
        palette.colors.emplace_back(i % 64, (i * 7) % 64, 63 - i % 64);
    }
    return palette;
}

} // namespace

// The scale must reach both ends: multiplying by four would give 252 for 63 and 128 for 32, where
// 255 and 130 are expected.
TEST(Color, WidensSixBitComponentsToEightBits) {
    struct Case {
        int component;
        int widened;
    };
    // Damaged components are clamped into 0..63 so the result still fits a byte.
    for (Case c :
         {Case{0, 0}, Case{32, 130}, Case{63, 255}, Case{-1, 0}, Case{64, 255}, Case{32767, 255}}) {
        EXPECT_EQ(widenComponent(c.component), c.widened) << c.component;
    }
}

TEST(Color, ReadsAndWritesThreeLittleEndianShortsRedFirst) {
    auto lump = Lump::fromBytes(std::vector<unsigned char>{1, 0, 2, 0, 0x3F, 0});
    Color color;
    lump >> color;
    EXPECT_EQ(color, Color(1, 2, 63));
    EXPECT_EQ(lump.tell(), 6);

    auto out = Lump::inMemory();
    out << color;
    EXPECT_EQ(out.bytes(), (std::vector<unsigned char>{1, 0, 2, 0, 0x3F, 0}));
}

TEST(MasterPalette, LumpOf1550BytesGives256ColoursAndSkipsTheTrailer) {
    // The last two header bytes are the length, low byte first: 0x0607 = 1543, which is 256 * 6
    // colour bytes plus the 7 of the trailer.
    std::vector<unsigned char> bytes = {0xFD, 0x99, 0x99, 0, 0, 0x07, 0x06};
    for (int i = 0; i < 256; ++i) {
        for (int k = 0; k < 3; ++k) {
            bytes.push_back(static_cast<unsigned char>((i + k) % 64));
            bytes.push_back(0);
        }
    }
    bytes.insert(bytes.end(), 7, 0x2A);
    ASSERT_EQ(bytes.size(), 1550u);

    auto lump = Lump::fromBytes(bytes);
    MasterPalette palette;
    lump >> palette;
    // The position lies past the trailer, so whatever follows in the same lump can be read next.
    EXPECT_EQ(lump.tell(), 1550);
    EXPECT_FALSE(lump.failed());
    ASSERT_EQ(palette.colors.size(), 256u);
    EXPECT_EQ(palette[0], Color(0, 1, 2));
    EXPECT_EQ(palette[255], Color(255 % 64, 256 % 64, 257 % 64));
}

TEST(MasterPalette, WriterThenReaderGivesTheSameColours) {
    MasterPalette original = gradientPalette();
    auto out = Lump::inMemory();
    out << original;
    ASSERT_EQ(out.bytes().size(), 1550u);
    EXPECT_EQ(out.bytes()[0], 0xFD);
    // The header's length field is 1543.
    EXPECT_EQ(out.bytes()[5] | out.bytes()[6] << 8, 1543);

    auto in = Lump::fromBytes(out.bytes());
    MasterPalette copy;
    in >> copy;
    EXPECT_EQ(copy, original);
}

TEST(MasterPalette, ReadingAgainAppendsAfterTheColoursHeld) {
    auto out = Lump::inMemory();
    out << gradientPalette();
    auto in = Lump::fromBytes(out.bytes());
    MasterPalette palette;
    // The colour held beforehand keeps index 0 and pushes the ones read to 1..256. To get only the
    // new colours, read into an empty palette.
    palette.colors.emplace_back(9, 9, 9);
    in >> palette;
    ASSERT_EQ(palette.colors.size(), 257u);
    EXPECT_EQ(palette[0], Color(9, 9, 9));
    EXPECT_EQ(palette[1], gradientPalette()[0]);
}

TEST(MasterPalette, WriterPadsMissingColoursWithBlack) {
    MasterPalette palette;
    // The lump has a fixed size, so one colour is written together with 255 black ones.
    palette.colors.emplace_back(1, 2, 3);
    auto out = Lump::inMemory();
    out << palette;
    ASSERT_EQ(out.bytes().size(), 1550u);

    auto in = Lump::fromBytes(out.bytes());
    MasterPalette copy;
    in >> copy;
    EXPECT_EQ(copy[0], Color(1, 2, 3));
    EXPECT_EQ(copy[1], Color());
    EXPECT_EQ(copy[255], Color());
}

TEST(MasterPalette, LookupsOutsideTheColoursHeldGiveBlack) {
    MasterPalette empty;
    EXPECT_EQ(empty[0], Color());
    EXPECT_EQ(empty[255], Color());

    MasterPalette full = gradientPalette();
    // With 257 colours held, index 256 exists in the vector but must still give black. The empty
    // palette above shows the other bound: an index below 256 is also checked against the colours
    // held.
    full.colors.emplace_back(5, 5, 5); // colour 256 is not addressable
    for (int index : {-1, 256, 100000, -100000}) {
        EXPECT_EQ(full[index], Color()) << index;
    }
}

TEST(TuvoPalette, EntriesAreUnsignedBytesAndOutOfRangeGivesZero) {
    std::vector<unsigned char> bytes(16);
    for (int i = 0; i < 16; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i + 1);
    }
    // 0xC8 is 200 unsigned; read through a signed char it would be -56.
    bytes[3] = 0xC8;
    auto lump = Lump::fromBytes(bytes);
    TuvoPalette palette;
    lump >> palette;
    EXPECT_EQ(lump.tell(), 16);
    EXPECT_EQ(palette[3], 200);
    EXPECT_EQ(palette[0], 1);
    EXPECT_EQ(palette[15], 16);
    for (int index : {-1, 16, 1 << 20}) {
        EXPECT_EQ(palette[index], 0) << index;
    }

    auto out = Lump::inMemory();
    out << palette;
    EXPECT_EQ(out.bytes(), bytes);
}

TEST(TuvoPalette, NewPaletteIsAllZero) {
    TuvoPalette palette;
    for (int i = 0; i < TuvoPalette::entryCount; ++i) {
        EXPECT_EQ(palette[i], 0);
    }
}
