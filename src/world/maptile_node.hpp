#pragma once

#include "io/lump.hpp"
#include "pictures/maptile.hpp"
#include "world/tile_animation_pattern.hpp"

#include <array>
#include <vector>

// A tileset: 160 tiles of 20 x 20 cut from one 320 x 200 picture, and two animation patterns.
class MaptileNode {
  public:
    static constexpr int tileCount = 160;
    static constexpr int pictureBytes = 64000;
    // A record of the tile animation lump: the tileset's two patterns.
    static constexpr int animationBytes = 2 * TileAnimationPattern::recordSize;

    // Tile `index`, or null when the index is outside 0..159 or no picture was read.
    const Maptile* getTile(int index) const;
    // The tile a map cell number shows after animation: numbers from 208 up count from the
    // second pattern's current tile. -1 for a negative number or a result outside 0..159.
    int resolveTile(int tileNumber) const;

    bool operator==(const MaptileNode&) const = default;

    // Empty until a tileset picture is read, then 160 tiles: tilesets are also created by the
    // tile animation lump at 80 bytes each, which must not cost 64000 bytes apiece.
    std::vector<Maptile> tiles;
    std::array<TileAnimationPattern, 2> animations;
};

// One 64000-byte planar tileset picture into the 160 tiles, and its exact mirror (a tileset
// without a picture writes all zeros).
Lump& operator>>(Lump& lump, MaptileNode& tileset);
Lump& operator<<(Lump& lump, MaptileNode& tileset);
