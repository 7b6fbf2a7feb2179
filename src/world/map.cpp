/*
 * Looks up a map's parts by number with bounds checks, and passes its header record to the shared
 * record reader and writer.
 */
#include "world/map.hpp"

#include "io/record_io.hpp"

const NPC* Map::getNPC(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= npcs.size()) {
        return nullptr;
    }
    // Still null when the number is in range but its slot is empty.
    return npcs[static_cast<std::size_t>(id)].get();
}

const DoorLocation* Map::getDoor(int number) const {
    if (number < 0 || number >= doorCount) {
        return nullptr;
    }
    return &doors[static_cast<std::size_t>(number)];
}

Lump& operator>>(Lump& lump, Map& map) {
    return readRecord(lump, map);
}
Lump& operator<<(Lump& lump, Map& map) {
    return writeRecord(lump, map);
}
