#pragma once

#include "io/lump.hpp"
#include "world/npc_location.hpp"

#include <memory>
#include <vector>

// The NPC placements of one map; a map uses slots 0..299.
class NPCLocationList {
  public:
    static constexpr int slotCount = 300;

    unsigned size() const { return static_cast<unsigned>(locations.size()); }
    // Placement i, created (with every lower number) when it does not exist yet.
    NPCLocation* operator[](unsigned i);
    // Placement i, or null when it does not exist; never creates one.
    NPCLocation* at(unsigned i);
    const NPCLocation* at(unsigned i) const;

    std::vector<std::unique_ptr<NPCLocation>> locations;
};

// The 300 placements as five arrays of 300 words (columns, rows + 1, NPC numbers + 1,
// directions, frames), after the BSAVE header that the loader reads.
Lump& operator>>(Lump& lump, NPCLocationList& list);
// Writes nothing.
Lump& operator<<(Lump& lump, NPCLocationList& list);
// The mirror of the reader, from the initial values; slots the list lacks are written empty.
Lump& writePlacements(Lump& lump, NPCLocationList& list);
