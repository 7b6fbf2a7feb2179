#include "data/door_lumps.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

struct LinkArrays {
    std::array<std::uint32_t, doorLinkSlots> source{};
    std::array<short, doorLinkSlots> destDoor{};
    std::array<short, doorLinkSlots> destMap{};
    std::array<short, doorLinkSlots> extra1{};
    std::array<short, doorLinkSlots> extra2{};
};

// One entry of either form: the whole value (unsigned) and its low 16 bits.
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

template <std::size_t N>
void readShorts(Lump& lump, DoorLinkForm form, std::array<short, N>& values) {
    for (auto& v : values) {
        v = static_cast<short>(readEntry(lump, form) & 0xFFFF);
    }
}

} // namespace

int doorLinksBytes(DoorLinkForm form) {
    return 7 + 5 * doorLinkSlots * (form == DoorLinkForm::Short ? 2 : 4);
}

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
    const std::int64_t backed = lump.bytesBacked();
    lump.readBSAVE();
    LinkArrays links;
    for (auto& s : links.source) {
        s = readEntry(lump, form);
    }
    readShorts(lump, form, links.destDoor);
    readShorts(lump, form, links.destMap);
    readShorts(lump, form, links.extra1);
    readShorts(lump, form, links.extra2);
    // Slot i is backed when its entry of the last array is: the header, 4 arrays, i + 1 entries.
    const int entryBytes = form == DoorLinkForm::Short ? 2 : 4;
    const std::int64_t slotsBacked =
        std::clamp<std::int64_t>((backed - 7) / entryBytes - 4 * doorLinkSlots, 0, doorLinkSlots);
    int added = 0;
    for (int i = 0; i < slotsBacked; ++i) {
        std::uint32_t source = links.source[i];
        if (source >= static_cast<std::uint32_t>(Map::doorCount)) {
            continue; // an empty slot
        }
        map.doors[source].links.emplace_back(links.destDoor[i], links.destMap[i], links.extra1[i],
                                             links.extra2[i]);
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
    lump.writeBSAVE(static_cast<short>(doorLinksBytes(form) - 7));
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
