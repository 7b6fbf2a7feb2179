/*
 * Looks up records by number in the database's lists. Most getters share one bounds-checked helper
 * and hand out pointers that the database still owns, so a caller must not delete them or keep
 * them after the list drops the record. Maps and tilesets go through their own containers instead.
 */
#include "data/rpg.hpp"

#include "world/geometry.hpp"

namespace {

template <class T> T* recordAt(const RPG::Records<T>& records, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= records.size()) {
        return nullptr;
    }
    return records[static_cast<std::size_t>(i)].get();
}

} // namespace

// Made before any record is read, so that getPalette has a fallback even in an empty database.
RPG::RPG() : defaultPalette(std::make_unique<TuvoPalette>()) {}

Map* RPG::getMap(unsigned int i) {
    return maps.at(i);
}
const Map* RPG::getMap(unsigned int i) const {
    return maps.at(i);
}
Map& mapOf(RPG& rpg, int number) {
    // Indexing, not at(), because this path may create the map; the const getters must not.
    return *rpg.maps[static_cast<unsigned>(number)];
}

MaptileNode* RPG::getMaptile(unsigned int i) {
    return tilesets.at(i);
}
const MaptileNode* RPG::getMaptile(unsigned int i) const {
    return tilesets.at(i);
}

Hero* RPG::getHero(int i) const {
    return recordAt(heroes, i);
}
Enemy* RPG::getEnemy(int i) const {
    return recordAt(enemies, i);
}
EnemyFormation* RPG::getEnemyFormation(int i) const {
    return recordAt(formations, i);
}
EnemyFormationSet* RPG::getEnemyFormationSet(int i) const {
    return recordAt(formationSets, i);
}
Backdrop* RPG::getBackdrop(int i) const {
    return recordAt(backdrops, i);
}
Textbox* RPG::getTextbox(int i) const {
    return recordAt(textboxes, i);
}

// Each size has its own list, so picture 3 of size 0 and picture 3 of size 2 are different
// pictures.
PaletteGraphics* RPG::getEnemyGraphics(int picture, int size) const {
    switch (size) {
    case 0:
        return recordAt(smallEnemyGraphics, picture);
    case 1:
        return recordAt(mediumEnemyGraphics, picture);
    case 2:
        return recordAt(largeEnemyGraphics, picture);
    default:
        return nullptr;
    }
}

TuvoPalette* RPG::getPalette(int i) const {
    TuvoPalette* palette = recordAt(palettes, i);
    // The fallback is one shared object: a change made through it shows for every missing palette.
    return palette ? palette : defaultPalette.get();
}

PaletteGraphics* RPG::getWalkabout(int sprite, int direction, int frame) const {
    WalkaboutGraphics* set = recordAt(walkabouts, sprite);
    return set ? set->getFrame(direction, frame) : nullptr;
}

Point2D RPG::getStartPoint() const {
    auto pixels = [](short tile) { return static_cast<short>(tile * geometry::tileSize); };
    return Point2D(pixels(general.startX), pixels(general.startY));
}
