/*
 * Checks how 8-byte glyphs become 10 by 10 grids of cells, and how a font holds 256 of them. Each
 * byte is one glyph column with bit 0 at the top; cells are numbered in rows from the bottom, with
 * a margin one cell wide, and hold 0 for empty, 1 for a glyph pixel and 2 for its outline. Two
 * writers are set against that reader: << writes rows and counts outline cells as set, while the
 * column writers give back the bytes that were read. A font lump is a 7-byte header followed by
 * 2048 glyph bytes.
 */
#include "pictures/character.hpp"
#include "pictures/font.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

Character readGlyph(std::vector<unsigned char> bytes) {
    auto lump = Lump::fromBytes(std::move(bytes));
    Character glyph;
    lump >> glyph;
    // A glyph must take exactly 8 bytes, or each later glyph of a font would start at the wrong
    // place.
    EXPECT_EQ(lump.tell(), 8);
    return glyph;
}

// Cells whose value is `value`, by position.
std::set<int> cellsHolding(const Character& glyph, int value) {
    std::set<int> found;
    for (int i = 0; i < Character::cellCount; ++i) {
        if (glyph.cells[static_cast<std::size_t>(i)] == value) {
            found.insert(i);
        }
    }
    return found;
}

std::unique_ptr<Font> patternedFont() {
    auto font = std::make_unique<Font>();
    std::vector<unsigned char> bytes;
    for (int code = 0; code < 256; ++code) {
        for (int x = 0; x < 8; ++x) {
            // The cast wraps the sum to a byte: code 200, column 0 gives 2600, stored as 40.
            bytes.push_back(static_cast<unsigned char>(code * 13 + x * 29));
        }
    }
    for (int code = 0; code < 256; ++code) {
        // Glyphs start 8 bytes apart, so code 255 reads bytes 2040 to 2047, the last ones there
        // are.
        decodeGlyph(font->characters[static_cast<std::size_t>(code)], &bytes[code * 8u]);
    }
    return font;
}

} // namespace

TEST(Character, EmptyGlyphHasNoCells) {
    Character glyph = readGlyph(std::vector<unsigned char>(8, 0));
    EXPECT_EQ(cellsHolding(glyph, 0).size(), 100u);
    EXPECT_EQ(glyph.getWidth(), 8);
    EXPECT_EQ(glyph.getHeight(), 8);
}

TEST(Character, TopLeftPixelGetsItsFourOutlineNeighbours) {
    Character glyph = readGlyph({0x01, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(cellsHolding(glyph, 1), (std::set<int>{81}));
    // 71 and 91 are the cells below and above 81, 80 and 82 those beside it. Diagonal cells such
    // as 70 stay empty.
    EXPECT_EQ(cellsHolding(glyph, 2), (std::set<int>{71, 91, 80, 82}));
}

TEST(Character, FullGlyphOutlinesTheMarginButNotItsCorners) {
    Character glyph = readGlyph(std::vector<unsigned char>(8, 0xFF));
    std::set<int> inner, edge;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            bool rowInside = r >= 1 && r <= 8;
            bool columnInside = c >= 1 && c <= 8;
            if (rowInside && columnInside) {
                inner.insert(r * 10 + c);
            } else if (rowInside || columnInside) {
                // Cells beside the 8 by 8 block touch a pixel on one side. The four corners touch
                // one only diagonally, so they fall through both branches.
                edge.insert(r * 10 + c);
            }
        }
    }
    EXPECT_EQ(cellsHolding(glyph, 1), inner);
    EXPECT_EQ(cellsHolding(glyph, 2), edge);
    EXPECT_EQ(cellsHolding(glyph, 0), (std::set<int>{0, 9, 90, 99}));
}

TEST(Character, BitZeroIsTheTopOfEachColumn) {
    // Column 2, bit 7: the bottom glyph pixel (row 1, column 3).
    Character glyph = readGlyph({0, 0, 0x80, 0, 0, 0, 0, 0});
    EXPECT_EQ(cellsHolding(glyph, 1), (std::set<int>{13}));
    // getPixel takes the cell index with the margin counted in, hence the + 1 on row and column:
    // 10 + 3 = 13.
    EXPECT_EQ(glyph.getPixel((0 + 1) * 10 + 2 + 1), 1); // glyph pixel (2, 0)
}

TEST(Character, OutOfRangePixelsAreEmptyAndLowSixteenBitsAreReturned) {
    Character glyph;
    glyph.cells[5] = 0x10002;
    EXPECT_EQ(glyph.getPixel(5), 2);
    for (int index : {-1, 100, 1000}) {
        EXPECT_EQ(glyph.getPixel(index), 0);
    }
}

TEST(Character, WriterGivesRowsBottomFirstCountingOutlineCells) {
    // The glyph's outline also fills cells 91 and 80, but they lie in the margin, which has no
    // place in the 8 bytes written. Byte 6 stands for cell row 7 and byte 7 for cell row 8.
    Character glyph = readGlyph({0x01, 0, 0, 0, 0, 0, 0, 0});
    auto out = Lump::inMemory();
    out << glyph;
    // Row 7 holds the outline cell at column 1; row 8 the pixel and the outline to its right.
    EXPECT_EQ(out.bytes(), (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0x01, 0x03}));
}

TEST(Character, ColumnWriterRoundTrips) {
    // 0x01 and 0x80 mirror each other, so a writer with the bit order reversed would swap them.
    const std::vector<unsigned char> bytes = {0x01, 0x80, 0xFF, 0x00, 0x5A, 0xA5, 0x3C, 0x81};
    Character glyph = readGlyph(bytes);
    auto out = Lump::inMemory();
    writeGlyphColumns(out, glyph);
    EXPECT_EQ(out.bytes(), bytes);
    EXPECT_EQ(readGlyph(out.bytes()), glyph);
}

TEST(Font, ReadsHeaderThen256GlyphsInCodeOrder) {
    auto out = Lump::inMemory();
    out.writeBSAVE(2048);
    for (int code = 0; code < 256; ++code) {
        // Only the first and last glyphs get a pixel: column 0 at the top is cell 81, at the
        // bottom cell 11. An offset that drifts through the font would miss the second.
        unsigned char first = code == 0 ? 0x01 : (code == 255 ? 0x80 : 0);
        out.writeBuffer(reinterpret_cast<const char*>(&first), 1);
        out.writeBuffer("\0\0\0\0\0\0\0", 7);
    }
    ASSERT_EQ(out.bytes().size(), 7u + 2048u);

    auto in = Lump::fromBytes(out.bytes());
    auto font = std::make_unique<Font>();
    in >> *font;
    EXPECT_EQ(in.tell(), 2055);
    EXPECT_EQ(font->getCharacter(0).cells[81], 1);
    EXPECT_EQ(font->getCharacter(255).cells[11], 1);
    EXPECT_EQ(cellsHolding(font->getCharacter(1), 0).size(), 100u);

    Character copy = font->getCharacter(0);
    copy.cells[81] = 0;
    EXPECT_EQ(font->getCharacter(0).cells[81], 1);
}

TEST(Font, WriterUsesTheGlyphWriterAfterA2048ByteHeader) {
    auto font = patternedFont();
    auto out = Lump::inMemory();
    out << *font;
    ASSERT_EQ(out.bytes().size(), 2055u);
    EXPECT_EQ(out.bytes()[0], 0xFD);
    // The length is stored low byte first: 0x00 | 0x08 << 8 = 2048. It leaves out the 7 header
    // bytes.
    EXPECT_EQ(out.bytes()[5] | out.bytes()[6] << 8, 2048);

    auto glyph = Lump::inMemory();
    glyph << font->characters[200];
    EXPECT_TRUE(
        std::equal(glyph.bytes().begin(), glyph.bytes().end(), out.bytes().begin() + 7 + 200 * 8));
}

TEST(Font, ColumnWriterRoundTrips) {
    auto font = patternedFont();
    auto out = Lump::inMemory();
    writeFontColumns(out, *font);
    ASSERT_EQ(out.bytes().size(), 2055u);

    auto in = Lump::fromBytes(out.bytes());
    auto copy = std::make_unique<Font>();
    in >> *copy;
    EXPECT_EQ(*copy, *font);
}
