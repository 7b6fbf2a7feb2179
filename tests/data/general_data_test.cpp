#include "data/general_data.hpp"
#include "support/archive_fixture.hpp"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

// A general data lump of `size` bytes: a BSAVE header and zero words.
Bytes generalLump(std::size_t size = generalDataBytes) {
    Bytes bytes = concat({bsaveHeader(1000), filled(size - 7)});
    return bytes;
}

std::size_t wordOffset(int word) {
    return 7 + 2 * static_cast<std::size_t>(word);
}

} // namespace

TEST(GeneralData, NamedWordsAreWhereTheLayoutPutsThem) {
    Bytes bytes = generalLump();
    putWord(bytes, wordOffset(1), -1);
    putWord(bytes, wordOffset(102), 3);
    putWord(bytes, wordOffset(103), 4);
    putWord(bytes, wordOffset(104), 2);
    Loaded game = load(oneLump("GAME.GEN", bytes));
    EXPECT_EQ(game.rpg->getTitleBackdrop(), -1);
    EXPECT_EQ(game.rpg->getStartMap(), 2);
    EXPECT_EQ(game.rpg->getStartPoint(), Point2D(60, 80));
}

TEST(GeneralData, ReaderTakesExactly1007BytesInTableOrder) {
    Bytes bytes = generalLump();
    for (std::size_t i = 7; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    bytes[209] = 0xFF;
    bytes[210] = 0xFF;
    bytes.push_back(0xAB); // not part of the record
    Lump lump = Lump::fromBytes(bytes);
    GeneralData general;
    lump >> general;
    EXPECT_EQ(lump.tell(), generalDataBytes);
    EXPECT_FALSE(lump.eof());
    EXPECT_EQ(general.word0, static_cast<short>(bytes[7] | bytes[8] << 8));
    EXPECT_EQ(general.bytes7to15[0], static_cast<char>(bytes[21]));
    EXPECT_EQ(general.bytes16to25[0], static_cast<char>(bytes[39]));
    EXPECT_EQ(general.words26to64[38], static_cast<short>(bytes[135] | bytes[136] << 8));
    EXPECT_EQ(general.bytes65to94[59], static_cast<char>(bytes[196]));
    EXPECT_EQ(general.words95to100[0], static_cast<short>(bytes[197] | bytes[198] << 8));
    for (bool flag : general.flags) {
        EXPECT_TRUE(flag);
    }
    EXPECT_EQ(general.word105, static_cast<short>(bytes[217] | bytes[218] << 8));
    EXPECT_EQ(general.bytes106to170[0], static_cast<char>(bytes[219]));
    EXPECT_EQ(general.word171, static_cast<short>(bytes[349] | bytes[350] << 8));
    EXPECT_EQ(general.bytes172to499[655], static_cast<char>(bytes[1006]));
}

TEST(GeneralData, FlagBitsOfTheTwoBytes) {
    Bytes bytes = generalLump();
    bytes[209] = 0x81;
    bytes[210] = 0x80 | 0x02; // bit 7 of the second byte is not kept
    Lump lump = Lump::fromBytes(bytes);
    GeneralData general;
    lump >> general;
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(general.flags[static_cast<std::size_t>(k)], k == 0 || k == 7 || k == 9) << k;
    }
}

TEST(GeneralData, WriterMirrorsTheReader) {
    Bytes bytes = generalLump();
    for (std::size_t i = 7; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(i * 13 + 5);
    }
    bytes[210] &= 0x7F; // the one bit the record does not keep
    Lump in = Lump::fromBytes(bytes);
    GeneralData general;
    in >> general;
    Bytes back = written([&](Lump& out) { out << general; });
    EXPECT_EQ(back, bytes);
}

TEST(GeneralData, LongerLumpReadsTheSameAndTheNextLumpFollowsIt) {
    Bytes exact = generalLump();
    putWord(exact, wordOffset(102), 1700);
    Bytes longer = concat({exact, filled(93, 0x55)});
    ArchiveWriter archive;
    archive.addLump("GAME.GEN", longer);
    archive.addLump("GAME.VEH", filled(80));
    Loaded a = load(archive);
    Loaded b = load(oneLump("X.GEN", exact));
    EXPECT_EQ(a.rpg->general, b.rpg->general);
    EXPECT_LT(a.rpg->getStartPoint().getX(), 0); // 1700 * 20 cut to 16 bits
    EXPECT_EQ(a.rpg->vehicles.size(), 1u);
}

// A second general data lump cut short by the end of the file: the bytes that are there are
// read again, the field the end cuts gets zeros for its missing bytes, and every field after it
// (the flags and the start among them) keeps what the first lump gave.
TEST(GeneralData, ASecondLumpCutByTheEndKeepsTheFieldsItDoesNotReach) {
    Bytes full = generalLump();
    for (std::size_t i = 7; i < full.size(); ++i) {
        full[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    putWord(full, wordOffset(102), 3);
    putWord(full, wordOffset(103), 4);
    putWord(full, wordOffset(104), 2);
    ArchiveWriter archive;
    archive.addLump("GAME.GEN", full);
    archive.addLump("GAME.GEN", generalLump(150), generalDataBytes);
    Loaded game = load(archive);

    GeneralData expected = load(oneLump("GAME.GEN", full)).rpg->general;
    expected.word0 = 0;
    expected.titleBackdrop = 0;
    expected.words2to6 = {};
    expected.bytes7to15 = {};
    expected.bytes16to25 = {};
    expected.words26to64 = {};
    expected.bytes65to94 = {}; // cut by the end after 13 of its 60 bytes
    EXPECT_EQ(game.rpg->general, expected);
    EXPECT_EQ(game.rpg->getStartMap(), 2);
    EXPECT_EQ(game.rpg->getStartPoint(), Point2D(60, 80));
}
