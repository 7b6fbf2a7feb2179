#pragma once

#include "io/lump.hpp"
#include "world/map.hpp"

#include <memory>
#include <vector>

// All maps of the game, numbered from 0.
class MapList {
  public:
    unsigned getSize() const { return static_cast<unsigned>(maps.size()); }
    // Map i, created (with every lower number) when it does not exist yet.
    Map* operator[](unsigned i);
    // Map i, or null when it does not exist; never creates one.
    Map* at(unsigned i);
    const Map* at(unsigned i) const;

    std::vector<std::unique_ptr<Map>> maps;
};

// Writes nothing: maps are written part by part.
Lump& operator<<(Lump& lump, MapList& list);
