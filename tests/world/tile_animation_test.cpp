/*
 * Checks how a tile animation pattern steps through its operations and how its record is read and
 * written. Most tests build a pattern in memory, call update() and compare the tile shown
 * afterwards. One update runs operations until a wait or a code 0 ends it, or until the ninth has
 * run.
 */
#include "world/tile_animation_pattern.hpp"
#include "world_bytes.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

TileAnimationPattern pattern(short start, std::vector<short> codes, std::vector<short> operands) {
    TileAnimationPattern p;
    p.startTile = start;
    p.currentTile = start;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        p.operations[i] = codes[i];
        p.operands[i] = i < operands.size() ? operands[i] : 0;
    }
    return p;
}

std::vector<short> shownOverUpdates(TileAnimationPattern p, int updates) {
    std::vector<short> shown;
    for (int i = 0; i < updates; ++i) {
        p.update();
        shown.push_back(p.getTile());
    }
    return shown;
}

} // namespace

TEST(TileAnimationPattern, WaitHoldsTheTileThenCodeZeroRestarts) {
    // Update 1 moves 64 to 80 and starts the wait, updates 2 to 4 count it off, and update 5 goes
    // back to 64.
    auto p = pattern(64, {2, 5, 0}, {1, 3});
    EXPECT_EQ(shownOverUpdates(p, 7), (std::vector<short>{80, 80, 80, 80, 64, 80, 80}));
    p.update();
    EXPECT_EQ(p.wait, 3);
}

TEST(TileAnimationPattern, SingleOperationsWrapRoundTheTileset) {
    struct Case {
        short start, code, operand, expected;
    };
    // 150 + 16 = 166 wraps to 6, and 5 - 16 = -11 wraps to 149. Codes 9 and -1 leave the tile
    // alone.
    for (Case c : {Case{150, 2, 1, 6}, Case{5, 1, 1, 149}, Case{157, 3, 5, 0}, Case{2, 4, 5, 159},
                   Case{10, 3, 5, 15}, Case{10, 4, 5, 5}, Case{10, 9, 5, 10}, Case{10, -1, 5, 10},
                   // 16-bit arithmetic: -2048 rows lands on -32768, which no tile shows
                   Case{0, 1, 2047, 48}, Case{0, 2, -2048, -32768}}) {
        // The wait in second place ends the update with the moved tile showing; a code 0 there
        // would bring the start tile back.
        auto p = pattern(c.start, {c.code, 5}, {c.operand, 100});
        p.update();
        EXPECT_EQ(p.getTile(), c.expected)
            << "code " << c.code << " operand " << c.operand << " from " << c.start;
    }
}

TEST(TileAnimationPattern, NineOperationsRunInOneUpdateThenStartOver) {
    // Without a code 0, starting over resets only the step: the second update goes on from 9.
    auto p = pattern(0, {3, 3, 3, 3, 3, 3, 3, 3, 3}, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    p.update();
    EXPECT_EQ(p.getTile(), 9);
    EXPECT_EQ(p.step, 0);
    p.update();
    EXPECT_EQ(p.getTile(), 18);
}

TEST(TileAnimationPattern, WaitAsNinthOperation) {
    // A wait of 1 in the ninth slot holds the tile for two more updates, as getting back to the
    // first operation takes one of its own.
    auto p = pattern(0, {3, 9, 9, 9, 9, 9, 9, 9, 5}, {1, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(shownOverUpdates(p, 4), (std::vector<short>{1, 1, 1, 2}));
}

TEST(TileAnimationPattern, AllZeroOperationsShowTheStartTile) {
    EXPECT_EQ(shownOverUpdates(pattern(33, {}, {}), 3), (std::vector<short>{33, 33, 33}));
    EXPECT_EQ(TileAnimationPattern().getTile(), 0); // never read
}

TEST(TileAnimationPattern, RecordRoundTripAndReaderRestarts) {
    // Twenty shorts, 40 bytes: start tile, spare, nine operations, nine operands.
    Bytes record = shorts({70, -9, 2, 5, 0, 0, 0, 0, 0, 0, 1, 1, 3, 0, 0, 0, 0, 0, 0, 44});
    Lump lump = Lump::fromBytes(record);
    TileAnimationPattern p;
    p.currentTile = 5;
    p.step = 2;
    lump >> p;
    EXPECT_EQ(lump.tell(), 40);
    EXPECT_EQ(p.startTile, 70);
    EXPECT_EQ(p.spare, -9);
    EXPECT_EQ(p.getTile(), 70);
    EXPECT_EQ(p.operations[1], 5);
    EXPECT_EQ(p.operands[8], 44);
    EXPECT_EQ(p.step, 2); // the reader leaves step and wait alone
    p.update();
    EXPECT_EQ(written(p), record); // the start tile, not the current one
}
