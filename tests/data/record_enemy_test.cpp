/*
 * Checks how enemies, formations and formation sets are read from raw bytes, written back, and
 * queried. A typical test fills a record with a varied pattern, overwrites the fields under test
 * at fixed offsets, reads it through an in-memory lump, and compares the values or the rewritten
 * bytes. The tests of random choice build their sets directly instead. They draw from the global
 * std::rand sequence, so the state left by one draw affects the next.
 */
#include "data/enemy.hpp"
#include "data/enemy_formation.hpp"
#include "data/enemy_formation_set.hpp"
#include "record_test_bytes.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <map>

using namespace record_test;

namespace {
// An enemy record with a well-formed name and its ignored flag bits clear.
Bytes enemyBytes(unsigned seed) {
    Bytes bytes = patternBytes(Enemy::recordSize, seed);
    putWideText(bytes, 0, Enemy::nameField, "Slime");
    // Bits 6 and 7 of byte 154 and bits 0 to 5 of byte 155 are kept. The other bits are written as
    // zero, so a record that had them set could not come back byte for byte.
    bytes[154] &= 0xC0;
    bytes[155] &= 0x3F;
    return bytes;
}

EnemyFormationSet setWith(std::map<int, short> entries) {
    EnemyFormationSet set;
    // Entries not listed keep the value a new set gives them. The tests below count on that value
    // not being positive, or it would be drawn as well.
    for (auto [j, value] : entries) {
        set.formations[j] = value;
    }
    return set;
}
} // namespace

TEST(EnemyRecord, SecondRecordOfTheLumpStartsAtByte320) {
    Bytes lump = enemyBytes(1);
    Bytes second = enemyBytes(2);
    // Picture, palette and size are adjacent 16-bit numbers. They are set in the second record
    // alone, so a reader that stops short of or runs past byte 320 gives other values.
    put16(second, 106, 3);
    put16(second, 108, 7);
    put16(second, 110, 1);
    lump.insert(lump.end(), second.begin(), second.end());
    auto enemies = readAll<Enemy>(lump, Enemy::recordSize);
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[1].getPicture(), 3);
    EXPECT_EQ(enemies[1].getPalette(), 7);
    EXPECT_EQ(enemies[1].getSize(), 1);
    EXPECT_STREQ(enemies[1].name.data(), "Slime");
}

TEST(EnemyRecord, FlagsComeFromTheirBitsAndIgnoredBitsAreWrittenAsZero) {
    Bytes bytes = enemyBytes(3);
    // Flags count from the lowest bit of byte 148: 0x01 there is flag 0, and 0x80 in byte 151 is
    // flag 3 * 8 + 7 = 31. Flags from 32 on come from bytes 154 and 155.
    bytes[148] = 0x01;
    bytes[151] = 0x80;
    bytes[154] = 0xFF;
    bytes[155] = 0xFF;
    auto enemy = readOne<Enemy>(bytes);
    EXPECT_TRUE(enemy.flags[0]);
    EXPECT_FALSE(enemy.flags[1]);
    EXPECT_TRUE(enemy.flags[31]);
    for (int k = 32; k < Enemy::flagCount; ++k) {
        EXPECT_TRUE(enemy.flags[k]) << k;
    }
    Bytes written = writeOne(enemy);
    EXPECT_EQ(written[154], 0xC0);
    EXPECT_EQ(written[155], 0x3F);

    bytes[154] = 0x3F; // only ignored bits set
    bytes[155] = 0xC0;
    enemy = readOne<Enemy>(bytes);
    for (int k = 32; k < Enemy::flagCount; ++k) {
        EXPECT_FALSE(enemy.flags[k]) << k;
    }
}

TEST(EnemyRecord, WriterReproducesTheRecordAndCopiesCarryEverything) {
    Bytes bytes = enemyBytes(4);
    std::int64_t consumed = 0;
    auto enemy = readOne<Enemy>(bytes, &consumed);
    EXPECT_EQ(consumed, Enemy::recordSize);
    EXPECT_EQ(writeOne(enemy), bytes);
    Enemy copy(enemy);
    EXPECT_EQ(writeOne(copy), bytes);
}

TEST(EnemyFormationRecord, SlotNumbersAreEnemyPlusOne) {
    struct Case {
        short stored;
        int enemy;
    };
    // A stored 0 means no enemy and gives -1. The result stays within 16 bits: -32768 minus one
    // would be -32769, which wraps to 32767.
    for (auto c : {Case{0, -1}, Case{5, 4}, Case{-3, -4}, Case{1, 0}, Case{-32768, 32767}}) {
        EnemyFormation formation;
        formation.enemies[3] = c.stored;
        EXPECT_EQ(formation.getEnemy(3), c.enemy) << c.stored;
    }
}

TEST(EnemyFormationRecord, ReadsSlotBySlot) {
    Bytes bytes = patternBytes(EnemyFormation::recordSize);
    // A slot takes eight bytes, so slot 2 starts at 8 * 2 = 16 with enemy, x, y and one extra
    // number. Eight slots end at byte 64, where the backdrop is stored.
    put16(bytes, 16, 6);
    put16(bytes, 18, 100);
    put16(bytes, 20, 40);
    put16(bytes, 64, 12);
    std::int64_t consumed = 0;
    auto formation = readOne<EnemyFormation>(bytes, &consumed);
    EXPECT_EQ(consumed, EnemyFormation::recordSize);
    EXPECT_EQ(formation.getEnemy(2), 5);
    EXPECT_EQ(formation.getPosX(2), 100);
    EXPECT_EQ(formation.getPosY(2), 40);
    EXPECT_EQ(formation.getBackdrop(), 12);
    EXPECT_EQ(formation.slotExtra[2], get16(bytes, 22));
    EXPECT_EQ(writeOne(formation), bytes);
}

TEST(EnemyFormationRecord, SlotOutsideTheEightAnswersAsAnEmptySlot) {
    auto formation = readOne<EnemyFormation>(patternBytes(EnemyFormation::recordSize));
    // Slot 8 is the first one past the end. The extreme integers also catch a range check that
    // multiplies or offsets the slot before comparing it.
    for (int slot : {-1, 8, 9, 1000, INT_MIN, INT_MAX}) {
        EXPECT_EQ(formation.getEnemy(slot), -1) << slot;
        EXPECT_EQ(formation.getPosX(slot), 0) << slot;
        EXPECT_EQ(formation.getPosY(slot), 0) << slot;
    }
}

TEST(EnemyFormationSetRecord, ReadsFrequencyAndEntriesAndRoundTrips) {
    Bytes bytes = patternBytes(EnemyFormationSet::recordSize);
    put16(bytes, 0, 25);
    // Entries follow the 16-bit frequency, so entry 19 is at byte 2 + 38 = 40.
    put16(bytes, 2 + 2 * 19, 4);
    std::int64_t consumed = 0;
    auto set = readOne<EnemyFormationSet>(bytes, &consumed);
    EXPECT_EQ(consumed, EnemyFormationSet::recordSize);
    EXPECT_EQ(set.getBattleFrequency(), 25);
    EXPECT_EQ(set.formations[19], 4);
    EXPECT_EQ(writeOne(set), bytes);
}

TEST(EnemyFormationSetRecord, EmptySetGivesZeroWithoutDrawing) {
    auto set = setWith({{0, 0}, {5, -1}, {19, -300}});
    // The first number after seeding is noted, then the same seed is set again. If the call on an
    // empty set took a random number, the next std::rand would return the second number of the
    // sequence instead.
    std::srand(77);
    int expectedNext = std::rand();
    std::srand(77);
    EXPECT_EQ(set.getRandomBattleFormation(), 0);
    EXPECT_EQ(std::rand(), expectedNext);
}

TEST(EnemyFormationSetRecord, OnlyPositiveEntriesAreChosen) {
    // The stored 4 is formation 3, by the same plus-one rule as the enemy slots.
    auto set = setWith({{0, -1}, {7, -1}, {19, 4}});
    for (int draw = 0; draw < 500; ++draw) {
        ASSERT_EQ(set.getRandomBattleFormation(), 3);
    }
}

TEST(EnemyFormationSetRecord, FormationInTwoEntriesComesAboutTwiceAsOften) {
    // Two of the three filled entries hold 2, so formation 1 should come up about 20000 times and
    // formation 8 about 10000 times. The scatter is near 82 draws, far too small to push the ratio
    // outside 1.8 to 2.2.
    auto set = setWith({{3, 2}, {11, 2}, {16, 9}});
    std::map<int, int> counts;
    for (int draw = 0; draw < 30000; ++draw) {
        ++counts[set.getRandomBattleFormation()];
    }
    // The size is checked before the map is indexed, because looking up a missing key with
    // brackets would add it.
    EXPECT_EQ(counts.size(), 2u);
    double ratio = static_cast<double>(counts[1]) / counts[8];
    EXPECT_GT(ratio, 1.8);
    EXPECT_LT(ratio, 2.2);
}
