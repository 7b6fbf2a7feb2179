#pragma once

#include "io/lump.hpp"
#include "world/map.hpp"

#include <memory>
#include <vector>

// All maps of the game by number. Only the maps that some lump describes exist: the numbers in
// between hold no map and cost one pointer each, so a single lump naming a high map number does
// not build every map below it.
class MapList {
  public:
    // One past the highest map number that exists (0 without maps): every map number is below it.
    unsigned getSize() const { return static_cast<unsigned>(maps.size()); }
    // How many maps exist.
    unsigned count() const;
    // Map i, created when it does not exist yet (the numbers below it stay as they are).
    Map* operator[](unsigned i);
    // Map i, or null when it does not exist; never creates one.
    Map* at(unsigned i);
    const Map* at(unsigned i) const;
    // The lowest existing map numbered i or above, else the lowest of all; the highest existing
    // map numbered i or below, else the lowest of all. Both are 0 without maps.
    unsigned existingFrom(unsigned i) const;
    unsigned existingUpTo(unsigned i) const;

    // Slot i holds map i, or null.
    std::vector<std::unique_ptr<Map>> maps;
};

// Writes nothing: maps are written part by part.
Lump& operator<<(Lump& lump, MapList& list);
