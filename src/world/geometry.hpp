#pragma once

// The measures of the game world, in one place for every layer that needs them.
namespace geometry {

// Tiles are square everywhere: pixel position = tile x tileSize, tile = pixel / tileSize.
inline constexpr int tileSize = 20;

// Wall bits of a passability cell, one per side of the tile, and the bit that draws the base
// tile in front of the figures standing on it.
inline constexpr unsigned char wallUp = 1;
inline constexpr unsigned char wallRight = 2;
inline constexpr unsigned char wallDown = 4;
inline constexpr unsigned char wallLeft = 8;
inline constexpr unsigned char allWalls = wallUp | wallRight | wallDown | wallLeft;
inline constexpr unsigned char frontBit = 0x80;

// Facings of the party, the NPC placements and the walkabout frames alike.
enum Direction { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };
inline constexpr int directionCount = 4;

} // namespace geometry
