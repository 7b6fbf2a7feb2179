#pragma once

#include "io/lump.hpp"

#include <array>

// A small program of up to nine operations that moves a current tile around the tileset; map
// cells 160..207 and 208..255 show tiles relative to a pattern's current tile.
class TileAnimationPattern {
  public:
    static constexpr int operationCount = 9;
    // The start tile, a spare word, the operations and their operands.
    static constexpr int recordSize = 2 * (2 + 2 * operationCount);

    short getTile() const { return currentTile; }
    // Advances the pattern by one engine tick.
    void update();

    bool operator==(const TileAnimationPattern&) const = default;

    short startTile = 0;
    short spare = 0;
    std::array<short, operationCount> operations{};
    std::array<short, operationCount> operands{};
    short currentTile = 0;
    int step = 0;
    int wait = 0;
};

template <class IO> void transfer(IO& io, TileAnimationPattern& pattern) {
    io.number(pattern.startTile);
    io.number(pattern.spare);
    io.numbers(pattern.operations);
    io.numbers(pattern.operands);
}

// recordSize bytes; reading also restarts the pattern at its start tile.
Lump& operator>>(Lump& lump, TileAnimationPattern& pattern);
Lump& operator<<(Lump& lump, TileAnimationPattern& pattern);
