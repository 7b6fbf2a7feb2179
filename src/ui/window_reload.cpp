#include "ui/window.hpp"

#include "data/rpg.hpp"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// What the author was looking at when the game was reloaded.
struct ReloadPlace {
    bool walking = false;
    bool hadGame = false;
    int mapNumber = -1;
    Point2D position;
    short facing = 0;
    short frame = 0;
    std::vector<bool> tags;
    double zoom = 1.0;
    int view = 0;
};

ReloadPlace placeOf(const State& state, int viewMode) {
    ReloadPlace place;
    // On the title the party stands on the old start, so the new game's own start (which may be
    // what was just changed) is taken instead.
    place.walking =
        state.mode == State::MAP || state.mode == State::TEXTBOX || state.mode == State::BATTLE;
    place.hadGame = state.mode != State::NO_GAME;
    place.mapNumber = state.currentMap;
    // Mid-step the party is taken to the tile it was stepping onto.
    place.position = state.trail.empty() ? state.partyPosition : state.trail.back();
    place.facing = state.partyDirection;
    place.frame = state.partyFrame;
    place.tags = state.tags;
    place.zoom = state.zoom;
    place.view = viewMode;
    return place;
}

// Stands the party on its old tile of the new game's map; why it cannot, otherwise (the party
// then stays on the new game's start).
std::string standAgain(State& state, const RPG& rpg, const ReloadPlace& place) {
    state.mode = State::MAP;
    const int mapNumber = place.mapNumber;
    const Map* map = mapNumber >= 0 ? rpg.getMap(static_cast<unsigned>(mapNumber)) : nullptr;
    const int tileX = place.position.x / State::tilePixels;
    const int tileY = place.position.y / State::tilePixels;
    if (!map) {
        return "map " + std::to_string(mapNumber) + " is gone: back to the start";
    }
    if (tileX < 0 || tileY < 0 || tileX >= map->tilemap.getWidth() ||
        tileY >= map->tilemap.getHeight()) {
        return "tile " + std::to_string(tileX) + "," + std::to_string(tileY) + " is outside map " +
               std::to_string(mapNumber) + " now: back to the start";
    }
    state.currentMap = mapNumber;
    state.partyPosition = Point2D(static_cast<short>(tileX * State::tilePixels),
                                  static_cast<short>(tileY * State::tilePixels));
    state.cameraPosition = state.partyPosition;
    state.clearTrail();
    state.initMap();
    state.move(static_cast<short>(tileX), static_cast<short>(tileY));
    // Standing, as the party was; no step was taken, so no battle is counted towards.
    state.moving = false;
    state.partyDirection = place.facing;
    state.partyFrame = place.frame;
    return {};
}

} // namespace

std::string Window::reloadGame(RPG* database) {
    ReloadPlace place = placeOf(state, viewMode);

    // A game state is not assignable (it holds the game's grids and battle by identity): it is
    // ended and made anew in place, on the new game's title and start point.
    std::destroy_at(&state);
    std::construct_at(&state);
    tickCount = 0;
    framesOwed = std::max(framesOwed, 1);
    rpg = database;
    backend->setRPG(rpg);
    state.startGame(rpg);
    if (!place.hadGame) {
        viewMode = 0;
        applyProjection();
        return {};
    }
    state.tags = std::move(place.tags);
    state.zoom = place.zoom;
    viewMode = place.view;
    applyProjection();
    return place.walking ? standAgain(state, *rpg, place) : std::string();
}
