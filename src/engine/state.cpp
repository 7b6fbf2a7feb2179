/*
 * Starts or copies a game and rebuilds the per-map grids whenever a map is entered. startGame
 * places the party before initMap, because initMap enters it on the tile it finds it at. The
 * occupant lists are then edited by copying a list out, changing it and setting it back.
 */
#include "engine/state.hpp"

#include "data/rpg.hpp"

#include <algorithm>
#include <utility>

State::State() = default;

// The enemies are owned through unique_ptr and are not copied. The database pointer is shared, so
// both games walk the same NPC placements.
State::State(const State& other)
    : mode(other.mode), currentMap(other.currentMap), currentTextbox(other.currentTextbox),
      partyPosition(other.partyPosition), partyDirection(other.partyDirection),
      partyFrame(other.partyFrame), partySpeed(other.partySpeed),
      cameraPosition(other.cameraPosition), zoom(other.zoom), moving(other.moving),
      trail(other.trail), rpg(other.rpg), mapSize(other.mapSize),
      tileOccupants(other.tileOccupants), tileDoors(other.tileDoors), placedNPCs(other.placedNPCs),
      tags(other.tags), selectedColor(14), menuItem(other.menuItem), backdrop(other.backdrop),
      battleTrigger(other.battleTrigger), textboxAfterBattle(other.textboxAfterBattle) {}

State::~State() = default;

void State::setRPG(RPG* database) {
    rpg = database;
}

void State::startGame(RPG* database) {
    if (!database) {
        mode = NO_GAME;
        return;
    }
    setRPG(database);
    mode = TITLE;
    currentMap = database->getStartMap();
    Point2D start = database->getStartPoint();
    partyPosition = start;
    cameraPosition = start;
    clearTrail();
    initMap();
    // A step onto the party's own tile. When the start point lies on a tile corner, moved()
    // completes it at once, including the random battle check.
    move(static_cast<short>(start.x / tilePixels), static_cast<short>(start.y / tilePixels));
    moved();
}

void State::initMap() {
    resetBattleTrigger();
    Map* map = currentMapRecord();
    placedNPCs.clear();
    if (!map) {
        mapSize = Point2D();
        tileOccupants.clear();
        tileDoors.clear();
        return;
    }
    short width = std::max<short>(map->tilemap.getWidth(), 0);
    short height = std::max<short>(map->tilemap.getHeight(), 0);
    mapSize = Point2D(width, height);
    tileOccupants.reset(width, height);
    tileDoors.reset(width, height);

    unsigned placements = std::min<unsigned>(map->npcLocations.size(), NPCLocationList::slotCount);
    for (unsigned i = 0; i < placements; ++i) {
        NPCLocation* location = map->npcLocations.at(i);
        // Must come before x and y are read below, so that the NPC is entered on its start tile
        // and not where it had walked to.
        location->reset();
        if (!placedNPC(*map, static_cast<int>(i))) {
            continue;
        }
        placedNPCs.push_back(static_cast<short>(i));
        addOccupant(location->x, location->y, static_cast<short>(i));
    }
    for (int d = 0; d < Map::doorCount; ++d) {
        const DoorLocation& door = std::as_const(map->doors)[d];        // reading takes no room
        // Of two doors on one tile, the higher number replaces the lower.
        tileDoors.set(door.getX(), door.getY(), static_cast<short>(d)); // outside: not entered
    }
    // The party holds its tile from the moment it arrives, not only from its first step, so a
    // bump is refused and NPCs stop short of it: the tile it stands on or, when a map key came
    // mid-step, the one it is stepping onto.
    const Point2D party = trail.empty() ? partyPosition : trail.back();
    addOccupant(party.x / tilePixels, party.y / tilePixels, partyEntry);
}

void State::toggleSelectedColor() {
    selectedColor = selectedColor == 14 ? 15 : 14;
}

Map* State::currentMapRecord() const {
    // A negative map number has to be refused before the cast: -1 would become a huge unsigned
    // index.
    if (!rpg || currentMap < 0) {
        return nullptr;
    }
    return rpg->getMap(static_cast<unsigned>(currentMap));
}

NPCPresence State::npcPresence(const Map& map, int placement) const {
    // The leading :: is needed: inside the class, the plain name finds this member and hides the
    // free function.
    return ::npcPresence(map, placement, [this](int condition) { return checkTag(condition); });
}

void State::addOccupant(int x, int y, short entry) {
    if (!tileOccupants.inside(x, y)) {
        return;
    }
    std::vector<short> occupants = tileOccupants.at(x, y);
    occupants.push_back(entry);
    tileOccupants.set(x, y, std::move(occupants));
}

// Outside the grid the list read is empty, so the answer is false. A list left empty equals the
// grid's empty value, and set() then drops the cell.
bool State::removeOccupant(int x, int y, short entry) {
    std::vector<short> occupants = tileOccupants.at(x, y);
    auto gone = std::remove(occupants.begin(), occupants.end(), entry);
    if (gone == occupants.end()) {
        return false;
    }
    occupants.erase(gone, occupants.end());
    tileOccupants.set(x, y, std::move(occupants));
    return true;
}
