#include "world/map_list.hpp"

#include "world/owned_list.hpp"

#include <algorithm>
#include <climits>

Map* MapList::operator[](unsigned i) {
    if (i >= maps.size()) {
        maps.resize(static_cast<std::size_t>(i) + 1);
    }
    std::unique_ptr<Map>& slot = maps[i];
    if (!slot) {
        slot = std::make_unique<Map>();
    }
    return slot.get();
}
unsigned MapList::count() const {
    return static_cast<unsigned>(
        std::count_if(maps.begin(), maps.end(), [](const auto& map) { return map != nullptr; }));
}

Map* MapList::at(unsigned i) {
    return findIn(maps, i);
}
const Map* MapList::at(unsigned i) const {
    return findIn(maps, i);
}

namespace {

// The first existing map numbered `from` or above, or `none`.
template <class Maps> unsigned firstFrom(const Maps& maps, std::size_t from, unsigned none) {
    for (std::size_t k = from; k < maps.size(); ++k) {
        if (maps[k]) {
            return static_cast<unsigned>(k);
        }
    }
    return none;
}

} // namespace

unsigned MapList::existingFrom(unsigned i) const {
    const unsigned none = UINT_MAX;
    unsigned found = firstFrom(maps, i, none);
    return found != none ? found : firstFrom(maps, 0, 0);
}

unsigned MapList::existingUpTo(unsigned i) const {
    for (std::size_t k = std::min<std::size_t>(i + std::size_t{1}, maps.size()); k-- > 0;) {
        if (maps[k]) {
            return static_cast<unsigned>(k);
        }
    }
    return firstFrom(maps, 0, 0);
}

Lump& operator<<(Lump& lump, MapList&) {
    return lump;
}
