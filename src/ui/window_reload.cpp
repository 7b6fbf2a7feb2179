#include "ui/window.hpp"

#include "data/rpg.hpp"

#include <algorithm>
#include <memory>
#include <vector>

std::string Window::reloadGame(RPG* database) {
    // What the author was looking at. On the title the party stands on the old start, so the
    // new game's own start (which may be what was just changed) is taken instead.
    const bool walking =
        state.mode == State::MAP || state.mode == State::TEXTBOX || state.mode == State::BATTLE;
    const bool hadGame = state.mode != State::NO_GAME;
    const int mapNumber = state.currentMap;
    // Mid-step the party is taken to the tile it was stepping onto.
    const Point2D position = state.trail.empty() ? state.partyPosition : state.trail.back();
    const short facing = state.partyDirection;
    const short frame = state.partyFrame;
    std::vector<bool> tags = state.tags;
    const double zoom = state.zoom;
    const int view = viewMode;

    // A game state is not assignable (it holds the game's grids and battle by identity): it is
    // ended and made anew in place, on the new game's title and start point.
    std::destroy_at(&state);
    std::construct_at(&state);
    tickCount = 0;
    framesOwed = std::max(framesOwed, 1);
    rpg = database;
    backend->setRPG(rpg);
    state.startGame(rpg);
    if (!hadGame) {
        viewMode = 0;
        applyProjection();
        return {};
    }
    state.tags = std::move(tags);
    state.zoom = zoom;
    viewMode = view;
    applyProjection();
    if (!walking) {
        return {};
    }
    state.mode = State::MAP;
    const Map* map = mapNumber >= 0 ? rpg->getMap(static_cast<unsigned>(mapNumber)) : nullptr;
    const int tileX = position.x / State::tilePixels;
    const int tileY = position.y / State::tilePixels;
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
    state.partyDirection = facing;
    state.partyFrame = frame;
    return {};
}
