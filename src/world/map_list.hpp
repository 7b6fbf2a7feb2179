#pragma once

#include "io/lump.hpp"
#include "world/map.hpp"

#include <memory>
#include <vector>

// All maps of the game by number, from 0 to one below the highest number any lump names. A number
// that no lump describes is an empty map all the same, but it holds no storage of its own: those
// numbers share one default map and cost one pointer each, so a single lump naming a high map
// number does not build every map below it.
class MapList {
  public:
    // One past the highest map number a lump names (0 without maps).
    unsigned getSize() const { return static_cast<unsigned>(maps.size()); }
    // Map i, created when no lump described it yet (the numbers below it stay as they are).
    Map* operator[](unsigned i);
    // Map i below getSize(), the shared default map when no lump described it; null from
    // getSize() on. Never creates one. Nothing writes through the default map: it has no
    // placements for the engine to move.
    Map* at(unsigned i);
    const Map* at(unsigned i) const;
    // Whether a lump described map i (false for the default maps and from getSize() on).
    bool described(unsigned i) const { return i < maps.size() && maps[i] != nullptr; }

    // Slot i holds map i, or null for a number no lump described.
    std::vector<std::unique_ptr<Map>> maps;

  private:
    Map defaultMap;
};

// Writes nothing: maps are written part by part.
Lump& operator<<(Lump& lump, MapList& list);
