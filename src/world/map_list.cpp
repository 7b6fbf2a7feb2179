#include "world/map_list.hpp"

#include "world/owned_list.hpp"

Map* MapList::operator[](unsigned i) {
    return growTo(maps, i);
}
Map* MapList::at(unsigned i) {
    return findIn(maps, i);
}
const Map* MapList::at(unsigned i) const {
    return findIn(maps, i);
}

Lump& operator<<(Lump& lump, MapList&) {
    return lump;
}
