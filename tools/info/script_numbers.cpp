#include "script_numbers.hpp"

#include "data/rpg.hpp"

#include <cstring>

namespace {

// Placements and doors listed at most, whatever an archive claims: far more than a game has,
// and a report that stays small.
constexpr std::size_t listedAtMost = 20000;

} // namespace

ScriptNumbers findScriptNumbers(const RPG& rpg) {
    ScriptNumbers numbers;
    std::size_t listed = 0;
    // Tags 0 and 1 are the fixed conditions, not tags a script can expect.
    for (std::size_t t = 2; t < rpg.tags.size(); ++t) {
        const auto& name = rpg.tags[t]->name;
        numbers.tags.push_back(
            {static_cast<int>(t), std::string(name.data(), strnlen(name.data(), name.size()))});
    }
    for (unsigned m = 0; m < rpg.maps.getSize(); ++m) {
        const Map* map = rpg.maps.at(m);
        if (!map) {
            continue;
        }
        if (listed >= listedAtMost) {
            ++numbers.mapsLeftOut;
            continue;
        }
        ScriptNumbers::MapPlaces places;
        places.number = m;
        places.name.assign(map->name, strnlen(map->name, Map::nameSize));
        for (unsigned i = 0; i < NPCLocationList::slotCount; ++i) {
            const NPCLocation* at = map->npcLocations.at(i);
            if (at && at->getID() >= 0) {
                places.placements.push_back(
                    {static_cast<int>(i), at->getID(), at->startX, at->startY, at->startDirection});
            }
        }
        for (int d = 0; d < Map::doorCount; ++d) {
            const DoorLocation& door = map->doors[d];
            if (!door.isEnabled()) {
                continue;
            }
            bool linked = !door.links.empty();
            places.doors.push_back({d, door.getX(), door.getY(),
                                    linked ? door.links.front().destMap : -1,
                                    linked ? door.links.front().destDoor : -1});
        }
        // A map with neither is left out: the map list names it already, and an archive of
        // many empty maps keeps a small report.
        if (!places.placements.empty() || !places.doors.empty()) {
            listed += places.placements.size() + places.doors.size();
            numbers.maps.push_back(std::move(places));
        }
    }
    return numbers;
}
