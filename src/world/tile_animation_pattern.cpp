/*
 * Runs a pattern's operations as a small program: an update either counts down a wait or carries
 * out operations until a wait, a restart or the end of the list ends the tick. Reading a record
 * also sets the current tile, which is not stored.
 */
#include "world/tile_animation_pattern.hpp"

#include "io/record_io.hpp"

namespace {
constexpr short tilesPerRow = 16;
constexpr short tileCount = 160;
constexpr short lastTile = tileCount - 1;
} // namespace

void TileAnimationPattern::update() {
    if (wait > 0) {
        --wait;
        return;
    }
    while (step >= 0 && step < operationCount) {
        short code = operations[static_cast<std::size_t>(step)];
        short operand = operands[static_cast<std::size_t>(step)];
        switch (code) {
        case 0:
            currentTile = startTile;
            step = 0;
            return;
        case 1: // up by operand tile rows, wrapping round the tileset
            // Whole rows keep the column: one row up from tile 10 gives -6, then 154.
            currentTile = static_cast<short>(currentTile - operand * tilesPerRow);
            while (currentTile < 0) {
                currentTile = static_cast<short>(currentTile + tileCount);
            }
            break;
        case 2: // down by operand tile rows
            currentTile = static_cast<short>(currentTile + operand * tilesPerRow);
            while (currentTile > lastTile) {
                currentTile = static_cast<short>(currentTile - tileCount);
            }
            break;
        case 3: {
            auto t = static_cast<short>(currentTile + operand);
            // The excess is dropped, not carried over: 158 + 5 gives 0, not 3.
            currentTile = t <= lastTile ? t : 0;
            break;
        }
        case 4: {
            auto t = static_cast<short>(currentTile - operand);
            currentTile = t >= 0 ? t : lastTile;
            break;
        }
        case 5:
            wait = operand;
            // Stepping on first lets the program resume behind the wait once it has run out.
            ++step;
            return;
        default:
            break;
        }
        ++step;
    }
    // Unlike code 0 this keeps the current tile, so movement adds up from round to round.
    step = 0;
}

Lump& operator>>(Lump& lump, TileAnimationPattern& pattern) {
    readRecord(lump, pattern);
    pattern.currentTile = pattern.startTile;
    return lump;
}

Lump& operator<<(Lump& lump, TileAnimationPattern& pattern) {
    return writeRecord(lump, pattern);
}
