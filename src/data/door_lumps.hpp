#pragma once

#include "data/dispatch.hpp"
#include "data/dispatch_records.hpp"
#include "io/lump.hpp"
#include "world/map_list.hpp"

#include <cstdint>

// The lumps that fill parts of many maps, or one map's doors: map names (80 bytes a map), door
// locations (600 bytes a map) and the door links of one map.

// The two forms of a door links lump: five arrays of 200 entries of 16 or of 32 bits.
enum class DoorLinkForm { Short, Wide };

inline constexpr int mapNameRecordBytes = 80;
inline constexpr int doorLocationRecordBytes = 600;
inline constexpr int doorLinkSlots = 200;

// Bytes a door links lump of this form takes, BSAVE header included.
constexpr int doorLinksBytes(DoorLinkForm form) {
    return Lump::bsaveHeaderBytes + 5 * doorLinkSlots * (form == DoorLinkForm::Short ? 2 : 4);
}

// Runs `fill` on maps 0, 1, 2 ... for consecutive records of `recordBytes` (see forEachRecord),
// creating the maps as needed, up to the highest map number a lump may carry. `fill` must move
// the stream on by one record. Returns the maps filled.
template <class Fill>
int forEachMapRecord(Lump& lump, MapList& maps, int size, int recordBytes, Fill fill) {
    const std::int64_t limit = std::int64_t{maxMapNumber} + 1;
    reserveRecords(maps.maps, recordsHeld(lump, size, recordBytes, limit));
    return forEachRecord(lump, size, recordBytes, limit,
                         [&](int k) { fill(*maps[static_cast<unsigned>(k)]); });
}

// Name records into maps 0, 1, 2 ... while `size` bytes of the lump (and of the file) remain;
// maps are created up to the highest number that lump names may carry. Returns the maps named.
int readMapNames(Lump& lump, MapList& maps, int size);
// Door location records into maps 0, 1, 2 ..., bounded the same way. Returns the maps filled.
int readDoorLocations(Lump& lump, MapList& maps, int size);
// The BSAVE header and the five link arrays; appends each link to its source door. Returns the
// links added.
int readDoorLinks(Lump& lump, Map& map, DoorLinkForm form);

// One name record per map of the list.
void writeMapNames(Lump& lump, const MapList& maps);
// One door location record per map of the list.
void writeDoorLocations(Lump& lump, const MapList& maps);
// The links of doors 0..99 in door order, each door's in list order, as one door links lump;
// links beyond the 200 slots are dropped. Returns the links written.
int writeDoorLinks(Lump& lump, const Map& map, DoorLinkForm form);
