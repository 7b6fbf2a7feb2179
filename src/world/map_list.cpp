/*
 * Grows the list only through operator[], while at hands out the default map for an empty slot.
 */
#include "world/map_list.hpp"

Map* MapList::operator[](unsigned i) {
    // In an empty list, asking for map 500 makes 501 slots but one Map; growth moves only the
    // owning pointers, so earlier Map pointers stay valid.
    if (i >= maps.size()) {
        maps.resize(static_cast<std::size_t>(i) + 1);
    }
    std::unique_ptr<Map>& slot = maps[i];
    if (!slot) {
        slot = std::make_unique<Map>();
    }
    return slot.get();
}

Map* MapList::at(unsigned i) {
    if (i >= maps.size()) {
        return nullptr;
    }
    return maps[i] ? maps[i].get() : &defaultMap;
}

const Map* MapList::at(unsigned i) const {
    if (i >= maps.size()) {
        return nullptr;
    }
    return maps[i] ? maps[i].get() : &defaultMap;
}

Lump& operator<<(Lump& lump, MapList&) {
    return lump;
}
