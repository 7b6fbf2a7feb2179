/*
 * Checks the layout of hero records: the name, the numbers around the walkabout sprite, and four
 * spell lists whose names are stored apart from their slots. Records start as patterned bytes with
 * well-formed text, are changed at fixed offsets, and pass through an in-memory lump. Comparing
 * the rewritten bytes with the input covers the fields that no test looks at by name.
 */
#include "data/hero.hpp"
#include "record_test_bytes.hpp"

#include <gtest/gtest.h>

using namespace record_test;

namespace {
// A hero record whose text fields are well formed, so that it is written back byte for byte.
Bytes heroBytes(const char* name, unsigned seed) {
    Bytes bytes = patternBytes(Hero::recordSize, seed);
    putWideText(bytes, 0, Hero::nameField, name);
    const char* listNames[] = {"Fire", "Ice", "", "Thunderclp"};
    for (int list = 0; list < 4; ++list) {
        // The list names are 22 bytes apart from byte 486: a 16-bit length and ten two-byte
        // characters. "Thunderclp" fills its field, and the empty third name shows that a blank
        // does not shift the one after it.
        putWideText(bytes, 486 + 22 * list, SpellList::nameField, listNames[list]);
    }
    return bytes;
}
} // namespace

TEST(HeroRecord, LumpOfTwoRecordsGivesTwoHeroes) {
    Bytes lump = heroBytes("Ana", 1);
    Bytes second = heroBytes("Bertholdine", 2);
    lump.insert(lump.end(), second.begin(), second.end());
    auto heroes = readAll<Hero>(lump, Hero::recordSize);
    ASSERT_EQ(heroes.size(), 2u);
    EXPECT_STREQ(heroes[0].name.data(), "Ana");
    EXPECT_STREQ(heroes[1].name.data(), "Bertholdine");
}

TEST(HeroRecord, WalkaboutSpriteAndPaletteAreTheThirdAndFourthNumbers) {
    Bytes bytes = heroBytes("Ana", 3);
    put16(bytes, 34, 11);
    put16(bytes, 36, 12);
    put16(bytes, 38, 7);
    put16(bytes, 40, -2);
    auto hero = readOne<Hero>(bytes);
    EXPECT_EQ(hero.getWalkaboutSprite(), 7);
    EXPECT_EQ(hero.getWalkaboutPalette(), -2);
    EXPECT_EQ(hero.numbersBeforeSprite[0], 11);
    EXPECT_EQ(hero.numbersBeforeSprite[1], 12);
}

TEST(HeroRecord, LongNameKeepsSixteenCharactersAndTheFieldStaysThirtyFourBytes) {
    Bytes bytes = heroBytes("ABCDEFGHIJKLMNOP", 4);
    // The stored length 40 is more than the sixteen characters the field can hold. The field still
    // ends at 2 + 16 * 2 = 34, so the sprite is found at byte 38.
    put16(bytes, 0, 40);
    put16(bytes, 38, 9);
    std::int64_t consumed = 0;
    auto hero = readOne<Hero>(bytes, &consumed);
    EXPECT_EQ(consumed, Hero::recordSize);
    EXPECT_STREQ(hero.name.data(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(hero.getWalkaboutSprite(), 9);
}

TEST(HeroRecord, SpellListSlotsAreInSlotOrderAndNamesComeAfterAllFourLists) {
    Bytes bytes = heroBytes("Ana", 5);
    // Lists start at byte 94 and take 96 bytes each, with four bytes per slot. The first number of
    // slot 5 in list 3 is therefore at 94 + 192 + 20 = 306, and the second at 308.
    put16(bytes, 94 + 96 * 2 + 4 * 5, 123);     // list 3, slot 5, first
    put16(bytes, 94 + 96 * 2 + 4 * 5 + 2, -45); // list 3, slot 5, second
    auto hero = readOne<Hero>(bytes);
    EXPECT_EQ(hero.spells[2].slotFirst[5], 123);
    EXPECT_EQ(hero.spells[2].slotSecond[5], -45);
    EXPECT_STREQ(hero.spells[0].getName(), "Fire");
    EXPECT_STREQ(hero.spells[1].getName(), "Ice");
    EXPECT_STREQ(hero.spells[2].getName(), "");
    EXPECT_STREQ(hero.spells[3].getName(), "Thunderclp");

    // Read alone from byte 286, a list takes its slots and has an empty name, since the fourth
    // list follows it directly and not a name.
    Lump lump = Lump::fromBytes(Bytes(bytes.begin() + 94 + 96 * 2, bytes.end()));
    SpellList list;
    lump >> list;
    EXPECT_EQ(lump.tell(), SpellList::recordSize);
    EXPECT_EQ(list.slotFirst[5], 123);
    EXPECT_STREQ(list.getName(), "");
}

TEST(HeroRecord, WriterReproducesTheRecordAndCopiesAreIndependent) {
    Bytes bytes = heroBytes("Ana", 6);
    auto hero = readOne<Hero>(bytes);
    EXPECT_EQ(writeOne(hero), bytes);

    Hero copy = hero;
    EXPECT_EQ(copy, hero);
    // getName gives access to the characters inside the copy, so this write would show in the
    // original if the two shared storage.
    copy.spells[0].getName()[0] = 'X';
    copy.trailingBytes[0] ^= 1;
    EXPECT_STREQ(hero.spells[0].getName(), "Fire");
    EXPECT_EQ(writeOne(hero), bytes);
}
