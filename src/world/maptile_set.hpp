#pragma once

#include "io/lump.hpp"
#include "world/maptile_node.hpp"

#include <memory>
#include <vector>

// All tilesets of the game, numbered from 0 in file order.
class MaptileSet {
  public:
    unsigned size() const { return static_cast<unsigned>(nodes.size()); }
    // Tileset i, created (with every lower number) when it does not exist yet.
    MaptileNode* operator[](unsigned i);
    // Tileset i, or null when it does not exist; never creates one.
    MaptileNode* at(unsigned i);
    const MaptileNode* at(unsigned i) const;

    std::vector<std::unique_ptr<MaptileNode>> nodes;
};

// Writes nothing: tilesets are written one by one.
Lump& operator<<(Lump& lump, MaptileSet& set);
