/*
 * Text box records are built here as raw bytes, decoded through readOne or readAll and checked
 * through their getters, while writeOne turns them back into bytes for comparison. Tests of the
 * layout start from seeded pattern bytes and overwrite just the offsets they care about. The
 * arithmetic getters are tested on a Textbox whose fields are set directly.
 */
#include "data/textbox.hpp"
#include "record_test_bytes.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace record_test;

namespace {
// A text box record whose flags byte has only its four kept bits.
Bytes textboxBytes(unsigned seed = 1) {
    Bytes bytes = patternBytes(Textbox::recordSize, seed);
    // The writer keeps just the low four bits of this byte, so a record with higher bits set would
    // not compare equal after a round trip.
    bytes[348] &= 0x0F;
    return bytes;
}

} // namespace

TEST(TextboxRecord, LinesAreRawFieldsOfThirtyEightBytes) {
    Bytes bytes = textboxBytes();
    for (int k = 0; k < 38; ++k) {
        bytes[k] = static_cast<unsigned char>('A' + k % 26);
    }
    bytes[38] = 0;                          // line 2 empty
    std::memcpy(&bytes[76], "Hi\0junk", 7); // line 3 ends at its zero
    std::memcpy(&bytes[349], "Yes", 4);
    // These 15 characters fill bytes 367 to 381, and the tag of choice 2 follows at 382, so
    // reading past the field would pick up tag bytes.
    std::memcpy(&bytes[367], "No thanks, bye!", 15); // no zero: the whole field
    auto box = readOne<Textbox>(bytes);
    ASSERT_NE(box.getLine(1), nullptr);
    EXPECT_EQ(std::string(box.getLine(1)), std::string(bytes.begin(), bytes.begin() + 38));
    EXPECT_STREQ(box.getLine(2), "");
    EXPECT_STREQ(box.getLine(3), "Hi");
    EXPECT_STREQ(box.getChoice(1), "Yes");
    EXPECT_STREQ(box.getChoice(2), "No thanks, bye!");
}

TEST(TextboxRecord, GettersOutsideTheirRangesGiveNothing) {
    auto box = readOne<Textbox>(textboxBytes());
    // Lines are numbered 1 to 8, so 0 and 9 are the nearest numbers outside.
    for (int n : {0, 9, -1, 1000}) {
        EXPECT_EQ(box.getLine(n), nullptr) << n;
    }
    for (int n : {0, 3, -1}) {
        EXPECT_EQ(box.getChoice(n), nullptr) << n;
        EXPECT_EQ(box.getChoiceTag(n), 0) << n;
        EXPECT_EQ(box.getSetTagParameter(n), 0) << n;
    }
    EXPECT_NE(box.getLine(8), nullptr);
}

TEST(TextboxRecord, NumbersSitAtTheirOffsets) {
    Bytes bytes = textboxBytes();
    const std::pair<int, short> fields[] = {
        {305, -1}, {307, 12}, {309, 3},   {311, 4}, {313, -5}, {315, 6}, {317, 7}, {327, 8},
        {329, -1}, {364, 9},  {382, -10}, {386, 2}, {388, 1},  {390, 7}, {392, 2}, {394, 3},
    };
    for (auto [offset, value] : fields) {
        put16(bytes, offset, value);
    }
    auto box = readOne<Textbox>(bytes);
    EXPECT_EQ(box.getJumpConditional(), -1);
    EXPECT_EQ(box.getJumpParameter(), 12);
    EXPECT_EQ(box.getSetTagConditional(), 3);
    EXPECT_EQ(box.getSetTagParameter(1), 4);
    EXPECT_EQ(box.getSetTagParameter(2), -5);
    EXPECT_EQ(box.getBattleConditional(), 6);
    EXPECT_EQ(box.getEnemyFormation(), 7);
    EXPECT_EQ(box.getJumpAfterConditional(), 8);
    EXPECT_EQ(box.getNextTextbox(), -1);
    EXPECT_EQ(box.getChoiceTag(1), 9);
    EXPECT_EQ(box.getChoiceTag(2), -10);
    // Offset 386 holds 2, giving y = 4 + 2 * 4 = 12. Offset 388 holds 1, giving height 88 - 1 * 4
    // = 84.
    EXPECT_EQ(box.getPosition(), Point2D(4, 12));
    EXPECT_EQ(box.getHeight(), 84);
    EXPECT_EQ(box.getTextColor(), 7);
    EXPECT_EQ(box.getBoxBodyColor(), 50);
    EXPECT_EQ(box.getBackdrop(), 3);
}

TEST(TextboxRecord, ComputedGetters) {
    struct Case {
        short textColor, boxStyle, shrink, verticalPosition;
        int color, body, border, height;
        Point2D position;
    };
    // Text color 0 reads as 15. Body and border are 18 and 28 plus 16 per box style. In the last
    // row 18 + 2047 * 16 = 32770 and 4 + 8191 * 4 = 32768 leave the 16-bit range and wrap to
    // -32766 and -32768.
    const Case cases[] = {
        {0, 0, 0, 0, 15, 18, 28, 88, {4, 4}},
        {7, 2, 5, 10, 7, 50, 60, 68, {4, 44}},
        {-3, -1, -2, -1, -3, 2, 12, 96, {4, 0}},
        {255, 2047, 0, 8191, 255, 32770 - 65536, 32780 - 65536, 88, {4, -32768}},
    };
    for (const auto& c : cases) {
        Textbox box;
        box.textColor = c.textColor;
        box.boxStyle = c.boxStyle;
        box.shrink = c.shrink;
        box.verticalPosition = c.verticalPosition;
        EXPECT_EQ(box.getTextColor(), c.color) << c.textColor;
        EXPECT_EQ(box.getBoxBodyColor(), c.body) << c.boxStyle;
        EXPECT_EQ(box.getBorderColor(), c.border) << c.boxStyle;
        EXPECT_EQ(box.getHeight(), c.height) << c.shrink;
        EXPECT_EQ(box.getPosition(), c.position) << c.verticalPosition;
        EXPECT_EQ(box.getWidth(), 312);
        EXPECT_EQ(box.getPixel(0), 0);
    }
}

TEST(TextboxRecord, FlagsByteGivesChoiceBoxVisibilityAndOpacity) {
    struct Case {
        unsigned char flags;
        bool choice, enabled, translucent;
    };
    // With 0x06 the box is neither enabled nor translucent. 0xF8 reads like 0x00, yet its 0x08 bit
    // survives writing while the upper four bits are dropped.
    for (auto c : {Case{0x00, false, true, true}, Case{0x06, false, false, false},
                   Case{0x01, true, true, true}, Case{0xF8, false, true, true}}) {
        Bytes bytes = textboxBytes();
        bytes[348] = c.flags;
        auto box = readOne<Textbox>(bytes);
        EXPECT_EQ(box.isChoiceboxEnabled(), c.choice) << int(c.flags);
        EXPECT_EQ(box.boxEnabled(), c.enabled) << int(c.flags);
        EXPECT_EQ(box.isTranslucent(), c.translucent) << int(c.flags);
        EXPECT_EQ(writeOne(box)[348], c.flags & 0x0F) << int(c.flags);
    }
}

TEST(TextboxRecord, WriterReproducesTheRecordAndRecordsFollowEvery400Bytes) {
    // Different seeds make the two records differ, so reading the second from a wrong offset would
    // show.
    Bytes lump = textboxBytes(1);
    Bytes second = textboxBytes(2);
    lump.insert(lump.end(), second.begin(), second.end());
    auto boxes = readAll<Textbox>(lump, Textbox::recordSize);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(writeOne(boxes[1]), second);
    EXPECT_EQ(writeOne(boxes[0]), Bytes(lump.begin(), lump.begin() + 400));
    EXPECT_FALSE(boxes[0] == boxes[1]);
}
