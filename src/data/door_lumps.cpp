#include "data/door_lumps.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// One entry of either form: the whole value (unsigned), whose low 16 bits are the link's values.
std::uint32_t readEntry(Lump& lump, DoorLinkForm form) {
    if (form == DoorLinkForm::Short) {
        short value = 0;
        lump >> value;
        return static_cast<unsigned short>(value);
    }
    int value = 0;
    lump >> value;
    return static_cast<std::uint32_t>(value);
}

void writeEntry(Lump& lump, DoorLinkForm form, short value) {
    if (form == DoorLinkForm::Short) {
        lump << value;
    } else {
        lump << static_cast<int>(value);
    }
}

} // namespace

int readMapNames(Lump& lump, MapList& maps, int size) {
    return forEachMapRecord(lump, maps, size, mapNameRecordBytes,
                            [&](Map& map) { lump.readVSTRbb(map.name, mapNameRecordBytes); });
}

int readDoorLocations(Lump& lump, MapList& maps, int size) {
    return forEachMapRecord(lump, maps, size, doorLocationRecordBytes, [&](Map& map) {
        short value = 0;
        for (auto& door : map.doors) {
            lump >> value;
            door.setX(value);
        }
        for (auto& door : map.doors) {
            lump >> value;
            door.setY(static_cast<short>(value - 1)); // the file holds the row plus one
        }
        for (auto& door : map.doors) {
            lump >> value;
            door.setEnabled(value == 1);
        }
    });
}

int readDoorLinks(Lump& lump, Map& map, DoorLinkForm form) {
    constexpr int header = Lump::bsaveHeaderBytes;
    constexpr int arrays = 5; // source, destination door, destination map, third, fourth
    const std::int64_t backed = lump.bytesBackedOf(doorLinksBytes(form));
    lump.readBSAVE();
    std::array<std::array<std::uint32_t, doorLinkSlots>, arrays> entries;
    for (auto& array : entries) {
        for (auto& entry : array) {
            entry = readEntry(lump, form);
        }
    }
    // Only the entries the lump backs are kept: one that the end of the file (or the allowance
    // for reading past the lump) cuts off reads as 0, as a read after the end delivers nothing.
    // A link needs its source door.
    const std::int64_t entryBytes = form == DoorLinkForm::Short ? 2 : 4;
    auto held = [&](int array, int slot) {
        return header + entryBytes * (array * doorLinkSlots + slot + 1) <= backed;
    };
    auto value = [&](int array, int slot) {
        const auto raw = entries[static_cast<std::size_t>(array)][static_cast<std::size_t>(slot)];
        return held(array, slot) ? static_cast<short>(raw & 0xFFFF) : short{0};
    };
    int added = 0;
    for (int i = 0; i < doorLinkSlots; ++i) {
        const std::uint32_t source = entries[0][static_cast<std::size_t>(i)];
        if (!held(0, i) || source >= static_cast<std::uint32_t>(Map::doorCount)) {
            continue; // an empty slot, or one the lump does not hold
        }
        map.doors[source].links.emplace_back(value(1, i), value(2, i), value(3, i), value(4, i));
        ++added;
    }
    return added;
}

// The records run from map 0 up; a number without a map gets the record of an empty map.
template <class Write> void forEachMapNumber(const MapList& maps, Write write) {
    const Map empty;
    for (const auto& map : maps.maps) {
        write(map ? *map : empty);
    }
}

void writeMapNames(Lump& lump, const MapList& maps) {
    forEachMapNumber(maps, [&](const Map& map) { lump.writeVSTRbb(map.name, mapNameRecordBytes); });
}

void writeDoorLocations(Lump& lump, const MapList& maps) {
    forEachMapNumber(maps, [&](const Map& map) {
        for (const auto& door : map.doors) {
            lump << door.getX();
        }
        for (const auto& door : map.doors) {
            lump << static_cast<short>(door.getY() + 1);
        }
        for (const auto& door : map.doors) {
            lump << static_cast<short>(door.isEnabled() ? 1 : 0);
        }
    });
}

int writeDoorLinks(Lump& lump, const Map& map, DoorLinkForm form) {
    struct Slot {
        short source;
        DoorLink link;
    };
    std::vector<Slot> slots;
    for (int d = 0; d < Map::doorCount; ++d) {
        for (const auto& link : map.doors[d].links) {
            if (slots.size() < doorLinkSlots) {
                slots.push_back({static_cast<short>(d), link});
            }
        }
    }
    lump.writeBSAVE(static_cast<short>(doorLinksBytes(form) - Lump::bsaveHeaderBytes));
    // One array of the lump: a value for every used slot, `unused` for the rest.
    auto column = [&](auto value, short unused) {
        for (int i = 0; i < doorLinkSlots; ++i) {
            bool used = static_cast<std::size_t>(i) < slots.size();
            writeEntry(lump, form, used ? value(slots[i]) : unused);
        }
    };
    column([](const Slot& s) { return s.source; }, -1);
    column([](const Slot& s) { return s.link.destDoor; }, 0);
    column([](const Slot& s) { return s.link.destMap; }, 0);
    column([](const Slot& s) { return s.link.extra1; }, 0);
    column([](const Slot& s) { return s.link.extra2; }, 0);
    return static_cast<int>(slots.size());
}
