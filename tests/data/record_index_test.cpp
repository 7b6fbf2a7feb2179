/*
 * Checks the small index-like records: two lines of text, browse texts, the size table,
 * passability defaults and tag names. Raw bytes go through an in-memory lump, and the tests
 * compare the decoded values, how far the lump was read, and the bytes written back. Much of the
 * input is deliberately awkward, such as stored lengths larger than their field, negative sizes,
 * odd byte counts and lines that are too long. The size table differs from the other records in
 * that its length must be given before reading.
 */
#include "data/archinym.hpp"
#include "data/binsize.hpp"
#include "data/browse.hpp"
#include "data/def_pass.hpp"
#include "data/tag.hpp"
#include "record_test_bytes.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace record_test;

namespace {
// The string's characters are copied without a terminating zero, so the lump ends right after its
// last character.
Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}
} // namespace

TEST(ArchinymRecord, ReadsTwoLinesDroppingOnlyTheFirstLinesCarriageReturn) {
    struct Case {
        std::string lump, first, second;
    };
    // A carriage return is dropped only at the end of the first line. One in the middle of that
    // line or at the end of the second stays in the text, and a third line is not read.
    const Case cases[] = {
        {"GAME\r\nversion 2\n", "GAME", "version 2"},
        {"GAME\nversion 2\n", "GAME", "version 2"},
        {"GA\rME\nv\r\n", "GA\rME", "v\r"},
        {"GAME\nlast\nnot read\n", "GAME", "last"},
        {"\n\n", "", ""},
    };
    for (const auto& c : cases) {
        auto archinym = readOne<Archinym>(textBytes(c.lump));
        EXPECT_EQ(archinym.firstLine.data(), c.first) << c.lump;
        EXPECT_EQ(archinym.secondLine.data(), c.second) << c.lump;
    }
}

TEST(ArchinymRecord, LineOfEightyCharactersFailsTheStream) {
    // A line can keep 79 characters plus the terminating zero. With 80 the first 79 are stored and
    // the stream is marked as failed.
    Lump lump = Lump::fromBytes(textBytes(std::string(80, 'x') + "\nsecond\n"));
    Archinym archinym;
    lump >> archinym;
    EXPECT_TRUE(lump.failed());
    EXPECT_EQ(std::string(archinym.firstLine.data()), std::string(79, 'x'));
}

TEST(ArchinymRecord, WriterEndsEachLineWithLineFeedAndRoundTrips) {
    auto archinym = readOne<Archinym>(textBytes("GAME\r\nversion 2\n"));
    Bytes written = writeOne(archinym);
    // The dropped carriage return is not restored, so the output is one byte shorter than the
    // input. The round trip is therefore checked on the record and not on the original bytes.
    EXPECT_EQ(written, textBytes("GAME\nversion 2\n"));
    EXPECT_EQ(readOne<Archinym>(written), archinym);
}

TEST(BrowseRecord, ReadsTwoFortyByteFieldsAndRoundTrips) {
    Bytes bytes(Browse::recordSize, 0);
    bytes[0] = 5;
    std::memcpy(&bytes[2], "Hello", 5);
    // Each field has a 16-bit length and 38 one-byte characters. This one is full, so its
    // terminating zero cannot come from the stored bytes.
    bytes[40] = 38;
    for (int k = 0; k < 38; ++k) {
        bytes[42 + k] = static_cast<unsigned char>('a' + k % 26);
    }
    std::int64_t consumed = 0;
    auto browse = readOne<Browse>(bytes, &consumed);
    EXPECT_EQ(consumed, 80);
    EXPECT_STREQ(browse.firstText.data(), "Hello");
    EXPECT_EQ(std::strlen(browse.secondText.data()), 38u);
    EXPECT_EQ(writeOne(browse), bytes);
}

TEST(BrowseRecord, StoredLengthOutsideTheFieldStaysInsideIt) {
    Bytes bytes = patternBytes(Browse::recordSize);
    // A length of 300 is limited to 38, and -4 counts as 0. The first zero byte of the pattern is
    // at offset 48, past this field, so nothing ends the text early and strlen shows the limit
    // itself.
    put16(bytes, 0, 300);
    put16(bytes, 40, -4);
    std::int64_t consumed = 0;
    auto browse = readOne<Browse>(bytes, &consumed);
    EXPECT_EQ(consumed, 80);
    EXPECT_EQ(std::strlen(browse.firstText.data()), 38u);
    EXPECT_STREQ(browse.secondText.data(), "");
}

TEST(BinsizeRecord, TableLengthIsHalfTheLumpSize) {
    struct Case {
        short lumpSize;
        std::size_t entries;
    };
    // Odd sizes round down, as 11 / 2 gives 5. Negative sizes give an empty table; passed on as an
    // element count they would turn into a huge unsigned number.
    for (auto c : {Case{11, 5}, Case{10, 5}, Case{1, 0}, Case{0, 0}, Case{-1, 0}, Case{-32768, 0},
                   Case{32767, 16383}}) {
        EXPECT_EQ(Binsize(c.lumpSize).sizes.size(), c.entries) << c.lumpSize;
    }
}

TEST(BinsizeRecord, ReadsOneNumberPerEntryAndLeavesAnOddByte) {
    Bytes bytes = patternBytes(11);
    // Entry 4 takes bytes 8 and 9. Byte 10 is half an entry, so reading stops before it and the
    // writer does not produce it.
    put16(bytes, 8, 0x1234);
    Lump lump = Lump::fromBytes(bytes);
    Binsize binsize(11);
    lump >> binsize;
    EXPECT_EQ(lump.tell(), 10);
    ASSERT_EQ(binsize.sizes.size(), 5u);
    EXPECT_EQ(binsize.sizes[4], 0x1234);
    EXPECT_EQ(writeOne(binsize), Bytes(bytes.begin(), bytes.begin() + 10));
}

TEST(BinsizeRecord, LooksUpEntriesOrFallsBackToDefaults) {
    Binsize three(6);
    three.sizes = {100, 200, -1};
    Binsize five(10);
    five.sizes = {1, 2, 3, 4, 77};
    struct Case {
        const Binsize* table;
        int bin;
        int expected;
    };
    const Binsize empty;
    // An entry that exists is returned as stored, even -1. Past the end of the table bin 1 falls
    // back to 64, bin 4 to 40 and the others to -1: the table of three has no bin 4, so it answers
    // 40.
    const Case cases[] = {
        {&three, 4, 40}, {&three, 1, 200}, {&three, 2, -1},  {&three, 0, 100},
        {&five, 4, 77},  {&empty, 1, 64},  {&empty, 4, 40},  {&empty, 0, -1},
        {&empty, 7, -1}, {&five, -1, -1},  {&empty, -4, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.table->getBinSize(Binsize::Bin(c.bin)), c.expected) << c.bin;
    }
    EXPECT_EQ(five.getBinSize(Binsize::MAP_DATA), 77);
}

TEST(BinsizeRecord, EntryOfAllOnesIsMinusOne) {
    Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF};
    Lump lump = Lump::fromBytes(bytes);
    Binsize binsize(4);
    lump >> binsize;
    EXPECT_EQ(binsize.getBinSize(Binsize::Bin(1)), -1);
}

TEST(DefPassRecord, FirstByteOfEachEntryHoldsTheEightPlanes) {
    Bytes bytes(2 * DefPass::recordSize, 0);
    // Bit k of an entry's first byte is plane k, so 0x81 sets planes 0 and 7 for tile 3 and leaves
    // tile 4 clear.
    bytes[2 * 3] = 0x81;                         // record 0, tile 3
    bytes[2 * 3 + 1] = 0xFF;                     // not interpreted
    bytes[DefPass::recordSize + 2 * 159] = 0x02; // record 1, tile 159
    // The extra number follows 160 entries of two bytes, at byte 320 of its record.
    put16(bytes, DefPass::recordSize + 320, -7); // record 1, extra
    auto records = readAll<DefPass>(bytes, DefPass::recordSize);
    ASSERT_EQ(records.size(), 2u);
    for (int k = 0; k < DefPass::planes; ++k) {
        EXPECT_EQ(records[0].flags[k][3], k == 0 || k == 7) << k;
        EXPECT_EQ(records[1].flags[k][159], k == 1) << k;
        EXPECT_FALSE(records[0].flags[k][4]);
    }
    EXPECT_EQ(records[0].extra, 0);
    EXPECT_EQ(records[1].extra, -7);
}

TEST(DefPassRecord, WriterZeroesTheSecondByteOfEachEntry) {
    Bytes bytes = patternBytes(DefPass::recordSize);
    auto defPass = readOne<DefPass>(bytes);
    Bytes written = writeOne(defPass);
    ASSERT_EQ(written.size(), bytes.size());
    for (int t = 0; t < DefPass::tiles; ++t) {
        EXPECT_EQ(written[2 * t], bytes[2 * t]);
        EXPECT_EQ(written[2 * t + 1], 0);
    }
    EXPECT_EQ(get16(written, 320), get16(bytes, 320));
}

TEST(TagRecord, NameIsCutToTwentyCharactersAndRoundTrips) {
    Bytes bytes(Tag::recordSize);
    // The stored length 25 is cut to 20 characters. The field takes 2 + 20 * 2 = 42 bytes whatever
    // length is stored, which is the amount consumed.
    putWideText(bytes, 0, Tag::nameField, "ABCDEFGHIJKLMNOPQRST", 25);
    std::int64_t consumed = 0;
    auto tag = readOne<Tag>(bytes, &consumed);
    EXPECT_EQ(consumed, 42);
    EXPECT_STREQ(tag.getName(), "ABCDEFGHIJKLMNOPQRST");

    // putWideText clears the rest of the field, so no letters of the longer name remain to upset
    // the byte comparison.
    putWideText(bytes, 0, Tag::nameField, "door open");
    tag = readOne<Tag>(bytes);
    EXPECT_STREQ(tag.getName(), "door open");
    EXPECT_EQ(writeOne(tag), bytes);
}
