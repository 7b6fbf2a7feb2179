/*
 * Condenses a loaded RPG into the figures a report lists. One function counts the records of each
 * kind and copies the start position and title backdrop; the other walks the maps by number and
 * adds one entry for each described map, or one for a whole run of default maps. Both only read
 * the database.
 */
#include "database_summary.hpp"

#include "data/rpg.hpp"

#include <cstring>

DatabaseSummary summarizeDatabase(const RPG& rpg) {
    DatabaseSummary summary;
    // Each row is a one-word key, a label in plain words and the count.
    summary.counts = {
        {"maps", "maps", rpg.maps.getSize()},
        {"tilesets", "tilesets", rpg.tilesets.size()},
        {"heroes", "heroes", rpg.heroes.size()},
        {"enemies", "enemies", rpg.enemies.size()},
        {"formations", "formations", rpg.formations.size()},
        {"formationSets", "formation sets", rpg.formationSets.size()},
        {"textboxes", "text boxes", rpg.textboxes.size()},
        {"palettes", "palettes", rpg.palettes.size()},
        {"backdrops", "backdrops", rpg.backdrops.size()},
        {"walkabouts", "walkabout sets", rpg.walkabouts.size()},
        {"heroGraphics", "hero battle sets", rpg.heroGraphics.size()},
        {"smallEnemyGraphics", "small enemy pictures", rpg.smallEnemyGraphics.size()},
        {"mediumEnemyGraphics", "medium enemy pictures", rpg.mediumEnemyGraphics.size()},
        {"largeEnemyGraphics", "large enemy pictures", rpg.largeEnemyGraphics.size()},
        {"items", "items", rpg.items.size()},
        {"shops", "shops", rpg.shops.size()},
        {"vehicles", "vehicles", rpg.vehicles.size()},
        {"tags", "tags", rpg.tags.size()},
    };
    summary.startMap = rpg.general.startMap;
    summary.startX = rpg.general.startX;
    summary.startY = rpg.general.startY;
    summary.titleBackdrop = rpg.general.titleBackdrop;
    return summary;
}

std::vector<MapSummary> summarizeMaps(const RPG& rpg) {
    std::vector<MapSummary> maps;
    for (unsigned i = 0; i < rpg.maps.getSize(); ++i) {
        MapSummary summary;
        summary.number = i;
        if (!rpg.maps.described(i)) {
            // One line for a run of default maps, so that a lone high map number lists short.
            if (!maps.empty() && maps.back().defaultMaps > 0) {
                ++maps.back().defaultMaps;
                continue;
            }
            // Starts a run, which keeps the number of its first map: with only maps 0 and 5 of six
            // described, the entries are 0, then 1 with defaultMaps 4, then 5.
            summary.defaultMaps = 1;
            maps.push_back(std::move(summary));
            continue;
        }
        const Map& map = *rpg.maps.at(i);
        // The name may fill its field without a NUL, so the search for its end stops at nameSize.
        summary.name.assign(map.name, strnlen(map.name, Map::nameSize));
        summary.width = map.tilemap.getWidth();
        summary.height = map.tilemap.getHeight();
        summary.tileset = map.getTileset();
        summary.edgeMode = map.getEdgeMode();
        bool hasTiles = summary.width > 0 && summary.height > 0;
        // The upper layers do not include the bottom one, hence the added 1; a map without width
        // or height counts 0 layers.
        summary.layers =
            hasTiles ? 1 + static_cast<std::size_t>(map.tilemap.getUpperLayerCount()) : 0;
        summary.npcDefinitions = map.npcs.size();
        for (const auto& location : map.npcLocations.locations) {
            // Locations with a negative ID are not counted as placed.
            if (location->getID() >= 0) {
                ++summary.npcPlacements;
            }
        }
        for (const DoorLocation& door : map.doors) {
            if (door.isEnabled()) {
                ++summary.enabledDoors;
            }
        }
        maps.push_back(std::move(summary));
    }
    return maps;
}
