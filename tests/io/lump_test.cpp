/*
 * Pins down the byte layouts of Lump and how it behaves at its edges, over memory, files and
 * borrowed bytes. The tests write values and compare the bytes, or read bytes made by hand and
 * check the values, the position and the end and failure states. Those states last: after a read
 * has run into the end, later reads deliver nothing, so a test that needs good reads starts from a
 * fresh lump.
 */
#include "io/lump.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Takes a plain function pointer, so the lambdas given to it cannot capture anything.
Bytes written(void (*fill)(Lump&)) {
    Lump lump = Lump::inMemory();
    fill(lump);
    return lump.bytes();
}

std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("rpgplay-lump-" + name);
}

} // namespace

TEST(LumpIntegers, SixteenAndThirtyTwoBitLayouts) {
    struct Case {
        int value;
        Bytes bytes;
    };
    // An int is stored as two 16-bit halves, the high one first, each with its low byte first:
    // 0x01020304 becomes 0x0102 and 0x0304, so 02 01 04 03.
    const Case cases[] = {
        {0x01020304, {0x02, 0x01, 0x04, 0x03}},
        {-2, {0xFF, 0xFF, 0xFE, 0xFF}},
        {1, {0x00, 0x00, 0x01, 0x00}},
        {65536, {0x01, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        Lump out = Lump::inMemory();
        out << c.value;
        EXPECT_EQ(out.bytes(), c.bytes) << c.value;
        Lump in = Lump::fromBytes(c.bytes);
        int back = 0;
        in >> back;
        EXPECT_EQ(back, c.value);
    }
    Lump out = Lump::inMemory();
    out << static_cast<short>(0x1234) << static_cast<short>(-1);
    EXPECT_EQ(out.bytes(), (Bytes{0x34, 0x12, 0xFF, 0xFF}));
}

// The read that runs into the end gets zeros for the missing bytes; every read after it leaves
// its destination as it was, even once the position has been moved back into the data.
TEST(LumpEnd, ReadsAfterTheEndDeliverNothing) {
    Lump in = Lump::fromBytes(Bytes{0x05, 0x01});
    in.forward(1);
    // One byte, 0x01, is left for a two-byte read. It becomes the low byte and the missing high
    // byte reads as zero, so the value is 1.
    short value = 99;
    in >> value;
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(in.eof());
    EXPECT_TRUE(in.failed());
    in.backward(2);

    value = 7;
    in >> value;
    EXPECT_EQ(value, 7);
    int wide = -3;
    in >> wide;
    EXPECT_EQ(wide, -3);
    char bytes[3] = {'a', 'b', 'c'};
    in.readBuffer(bytes, 3);
    EXPECT_EQ(std::string(bytes, 3), "abc");
    EXPECT_FALSE(in.readBSAVE());
    EXPECT_TRUE(in.readBlock(4).empty());
    void (Lump::*stringReaders[])(char*, int) = {&Lump::readVSTRbb, &Lump::readVSTRb,
                                                 &Lump::readVSTRi, &Lump::readFSTRi};
    // Not even a terminating zero may be written: an emptied text would fail here just like a
    // filled one.
    for (auto reader : stringReaders) {
        char text[8] = "kept";
        (in.*reader)(text, 6);
        EXPECT_STREQ(text, "kept");
    }
    char line[80] = "line";
    in >> line;
    EXPECT_STREQ(line, "line");
}

// A string whose field runs into the end keeps what is there and reads zeros after it.
TEST(LumpEnd, AStringCutByTheEndKeepsItsFirstCharacters) {
    // The length says 3 at two bytes per character. x is whole, y lacks its high byte and the
    // third is missing; both gaps read as zero, which ends the text after "xy".
    Lump in = Lump::fromBytes(Bytes{3, 0, 'x', 0, 'y'});
    char text[6] = "?????";
    in.readVSTRi(text, 5);
    EXPECT_STREQ(text, "xy");
    EXPECT_TRUE(in.eof());
}

// On a closed lump the transfers that do not end the program move no bytes at all.
TEST(LumpEnd, TransfersOnAClosedLumpMoveNothing) {
    Lump closed;
    char bytes[2] = {'a', 'b'};
    closed.readBuffer(bytes, 2);
    EXPECT_EQ(std::string(bytes, 2), "ab");
    char text[8] = "kept";
    closed.readVSTRbb(text, 6);
    EXPECT_STREQ(text, "kept");
    char line[80] = "line";
    closed >> line;
    EXPECT_STREQ(line, "line");
    EXPECT_TRUE(closed.readBlock(2).empty());
    closed.writeBuffer(bytes, 2);
    closed << "text";
    EXPECT_TRUE(closed.bytes().empty());

    // A lump closed after holding data must behave like one never opened.
    Lump done = Lump::fromBytes(Bytes{1, 2, 3});
    done.close();
    done.readBuffer(bytes, 2);
    EXPECT_EQ(std::string(bytes, 2), "ab");
}

TEST(LumpBsave, HeaderReadAndWrite) {
    // The last two of the seven bytes are the length, low byte first: 1543 is 0x0607, stored as 07
    // 06.
    EXPECT_EQ(written([](Lump& l) { l.writeBSAVE(1543); }),
              (Bytes{0xFD, 0x99, 0x99, 0x00, 0x00, 0x07, 0x06}));
    // Only the first byte decides. The other six are arbitrary here and still accepted, and the
    // position ends on the data after them. A wrong first byte stops the read at position 1.
    Lump good = Lump::fromBytes(Bytes{0xFD, 1, 2, 3, 4, 5, 6, 0xAA});
    EXPECT_TRUE(good.readBSAVE());
    EXPECT_EQ(good.tell(), 7);
    Lump bad = Lump::fromBytes(Bytes{0x00, 1, 2, 3});
    EXPECT_FALSE(bad.readBSAVE());
    EXPECT_EQ(bad.tell(), 1);
}

TEST(LumpStrings, VstriWorkedExampleRoundTrips) {
    // With n = 3 the field is 6 bytes: a two-byte count, then two bytes for each of at most n - 1
    // = 2 characters.
    Bytes field = written([](Lump& l) { l.writeVSTRi("Ab", 3); });
    ASSERT_EQ(field.size(), 6u);
    EXPECT_EQ(field[0], 2);
    EXPECT_EQ(field[1], 0);
    EXPECT_EQ(field[2], 'A');
    EXPECT_EQ(field[4], 'b');
    Lump in = Lump::fromBytes(field);
    char text[3];
    in.readVSTRi(text, 3);
    EXPECT_STREQ(text, "Ab");
}

// Every codec: stored lengths below zero, zero, and above the capacity stay inside the field
// and the buffer, and the whole field is consumed.
TEST(LumpStrings, StoredLengthsAreBoundedAndFieldsFullyConsumed) {
    // For n = 21 the one-byte codecs fill 21 bytes and hold 20 or 19 characters, depending on the
    // prefix. The two-byte codecs fill 42 bytes and hold 20.
    struct Codec {
        const char* name;
        int prefixBytes;
        int unit;
        void (Lump::*readFn)(char*, int);
        int fieldBytes(int n) const { return unit == 2 ? 2 * n : n; }
        int capacity(int n) const { return unit == 2 ? n - 1 : n - prefixBytes; }
    };
    const Codec codecs[] = {
        {"VSTRbb", 1, 1, &Lump::readVSTRbb},
        {"VSTRb", 2, 1, &Lump::readVSTRb},
        {"VSTRi", 2, 2, &Lump::readVSTRi},
        {"FSTRi", 2, 2, &Lump::readFSTRi},
    };
    const int n = 21;
    for (const auto& codec : codecs) {
        // -5 is stored as 0xFB in a one-byte prefix and has to be read back as negative; 127 is
        // the largest length such a signed byte can hold.
        for (int stored : {-5, 0, 3, 30, 127}) {
            Bytes bytes(static_cast<std::size_t>(codec.fieldBytes(n)) + 1, 'x');
            bytes[0] = static_cast<unsigned char>(stored & 0xFF);
            if (codec.prefixBytes == 2) {
                bytes[1] = static_cast<unsigned char>((stored >> 8) & 0xFF);
            }
            bytes.back() = 'Z'; // first byte after the field
            Lump in = Lump::fromBytes(bytes);
            // Room for exactly the capacity and its terminating zero, so one character more would
            // be written outside the buffer.
            std::vector<char> buffer(static_cast<std::size_t>(codec.capacity(n)) + 1, '?');
            (in.*codec.readFn)(buffer.data(), n);
            int expected = std::max(0, std::min(stored, codec.capacity(n)));
            EXPECT_EQ(std::strlen(buffer.data()), static_cast<std::size_t>(expected))
                << codec.name << " " << stored;
            EXPECT_EQ(in.tell(), codec.fieldBytes(n)) << codec.name << " " << stored;
        }
    }
}

TEST(LumpStrings, WritersCutLongTextAndPadTheField) {
    // The width includes the prefix: 5 bytes leave room for four characters, and no terminating
    // zero is stored.
    Bytes field = written([](Lump& l) { l.writeVSTRbb("abcdefghij", 5); });
    EXPECT_EQ(field, (Bytes{4, 'a', 'b', 'c', 'd'}));
    field = written([](Lump& l) { l.writeVSTRb("xy", 6); });
    EXPECT_EQ(field, (Bytes{2, 0, 'x', 'y', 0, 0}));
}

TEST(LumpStrings, AFieldWrittenOverOldBytesIsPaddedWithZeros) {
    // Written on after bytes it was given, then back over two of them.
    Lump lump = Lump::inMemoryAfter(Bytes{9, 9, 9, 9});
    EXPECT_EQ(lump.tell(), 4);
    lump << "ab";
    // The text added two bytes, so the position goes from 6 to 3, onto the last 9. The four-byte
    // field covers that 9, the a and the b and adds one byte; without padding the b would remain
    // after the c.
    lump.backward(3);
    lump.writeVSTRbb("c", 4);
    EXPECT_EQ(lump.bytes(), (Bytes{9, 9, 9, 1, 'c', 0, 0}));
    EXPECT_EQ(lump.tell(), 7);

    // Neither a lump opened on bytes for reading nor a closed one hands out room to write, and the
    // bytes being read stay as they are.
    Lump reading = Lump::fromBytes(Bytes{1, 2});
    EXPECT_TRUE(reading.writeRoom(2).empty());
    EXPECT_EQ(reading.bytes(), (Bytes{1, 2}));
    Lump closed;
    EXPECT_TRUE(closed.writeRoom(2).empty());
}

TEST(LumpText, ReadsUpToTheDelimiter) {
    const char* text = "first\r\nsecond\n";
    Lump in = Lump::fromBytes(Bytes(text, text + std::strlen(text)));
    char line[80];
    in >> line;
    // Only the newline is the delimiter, so a carriage return stays in the text.
    EXPECT_STREQ(line, "first\r");
    in >> line;
    EXPECT_STREQ(line, "second");
    // Reading the last line whole is not a failure; the end shows once a further read finds
    // nothing.
    EXPECT_FALSE(in.failed());
    in >> line;
    EXPECT_TRUE(in.eof());
}

TEST(LumpText, LongLinesFailOnlyWhenConsuming) {
    // 79 characters and the terminating zero just fill the 80-byte line; one character more makes
    // the read fail.
    std::string exact(79, 'a');
    exact += '\n';
    Lump ok = Lump::fromBytes(Bytes(exact.begin(), exact.end()));
    char line[80];
    ok >> line;
    EXPECT_EQ(std::strlen(line), 79u);
    EXPECT_FALSE(ok.failed());

    std::string tooLong(80, 'b');
    tooLong += '\n';
    Lump bad = Lump::fromBytes(Bytes(tooLong.begin(), tooLong.end()));
    bad >> line;
    EXPECT_TRUE(bad.failed());

    Lump keep = Lump::fromBytes(Bytes{'a', 'b', 0, 'c'});
    // With false the delimiter is left unread, so the position stops on the zero at 2 and does not
    // move past it to 3.
    keep.setDelim('\0', false);
    keep >> line;
    EXPECT_STREQ(line, "ab");
    EXPECT_EQ(keep.tell(), 2);
}

TEST(LumpBlocks, AlignmentReturnsToTheBlockEnd) {
    Lump in = Lump::fromBytes(Bytes(300, 7));
    in.forward(10);
    // The block runs from 10 to 110. Reading 30 bytes reaches 40, and realign skips the rest.
    // Going back 200 from 110 then stops at 0.
    in.setAlignment(100);
    char sink[30];
    in.readBuffer(sink, 30);
    in.realign();
    EXPECT_EQ(in.tell(), 110);
    EXPECT_EQ(in.getBlockSize(), 100);
    in.backward(200);
    EXPECT_EQ(in.tell(), 0);
}

TEST(LumpFiles, OpenCloseAndEofStates) {
    Lump never;
    EXPECT_TRUE(never.eof());
    EXPECT_FALSE(never.close());

    // A failed open is reported to the caller, and the Lump stays closed.
    Lump directory(std::filesystem::temp_directory_path().string());
    EXPECT_FALSE(directory.read());
    EXPECT_FALSE(directory.isOpen());
    EXPECT_TRUE(directory.eof());
    EXPECT_FALSE(directory.openError().empty());

    Lump missing("/nonexistent/dir/archive.rpg");
    EXPECT_FALSE(missing.read());
    EXPECT_TRUE(missing.eof());
    EXPECT_FALSE(missing.openError().empty());

    Lump unwritable("/nonexistent/dir/out.rpg");
    EXPECT_FALSE(unwritable.write());
    EXPECT_FALSE(unwritable.openError().empty());

    // Paths longer than 255 characters work.
    auto dir = tempFile(std::string(200, 'n'));
    std::filesystem::create_directories(dir);
    // The path as a whole passes 255 characters while each single name stays below the usual limit
    // for one name.
    auto path = dir / std::string(100, 'm');
    ASSERT_GT(path.string().size(), 255u);
    Lump out(path.string());
    EXPECT_TRUE(out.write());
    out << static_cast<short>(0x0102);
    // Opening again while open is refused and must not empty the file: the value written before it
    // is read back below.
    EXPECT_FALSE(out.write());
    EXPECT_TRUE(out.close());

    Lump in(path.string());
    EXPECT_TRUE(in.read());
    EXPECT_FALSE(in.read());
    EXPECT_FALSE(in.eof());
    short value = 0;
    in >> value;
    EXPECT_EQ(value, 0x0102);
    EXPECT_TRUE(in.close());
    std::filesystem::remove_all(dir);
}

// The statement runs in a child process, so the exit does not end the test run. Unlike buffer and
// text transfers, reading a number on a closed lump is fatal.
TEST(LumpFilesDeathTest, NumbersOnAClosedLumpEndTheProgram) {
    EXPECT_EXIT(
        {
            Lump closed;
            short value;
            closed >> value;
        },
        testing::ExitedWithCode(1), "Lump not open");
}

// A lump that reads bytes where they lie reads what a lump holding a copy of them reads, up to
// and past their end, and holds none of its own.
TEST(LumpLending, ReadsAsACopyWouldWithoutHoldingOne) {
    // The values in order: 0x0105 is 261, then a line "hi", then 0x0002 and 0x0100, which make
    // 0x20100 or 131328, and one last byte 7 for a block of three.
    const Bytes bytes{0x05, 0x01, 'h', 'i', '\n', 0x02, 0x00, 0x00, 0x01, 0x07};
    auto readAll = [](Lump lump) {
        std::string seen = std::to_string(lump.size()) + ":";
        short small = 0;
        lump >> small;
        char text[8] = {};
        lump >> text;
        int wide = 0;
        lump >> wide;
        std::span<const unsigned char> past = lump.readBlock(3); // one byte, then zeros
        seen += std::to_string(small) + " " + text + " " + std::to_string(wide) + " " +
                std::to_string(past.size()) + " " + std::to_string(past[0]) +
                std::to_string(past[1]) + " " + (lump.failed() ? "failed" : "good");
        return seen;
    };
    // The lump only borrows these bytes, so they must outlive it. That is why bytes() is empty
    // while view() shows them all.
    Lump lent = Lump::lending(bytes);
    EXPECT_TRUE(lent.bytes().empty());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), lent.view().begin(), lent.view().end()));
    Lump moved = std::move(lent); // the loan moves with it
    EXPECT_EQ(readAll(std::move(moved)), readAll(Lump::fromBytes(bytes)));
    // Spelled out as text, because the comparison above would also hold if both kinds of lump were
    // wrong in the same way.
    EXPECT_EQ(readAll(Lump::lending(bytes)), "10:261 hi 131328 3 70 failed");
}
