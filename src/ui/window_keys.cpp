#include "ui/window.hpp"

#include "data/rpg.hpp"
#include "world/geometry.hpp"

namespace {

// The direction of an arrow command, or -1.
int directionOf(Command command) {
    switch (command) {
    case Command::UP:
        return geometry::UP;
    case Command::RIGHT:
        return geometry::RIGHT;
    case Command::DOWN:
        return geometry::DOWN;
    case Command::LEFT:
        return geometry::LEFT;
    default:
        return -1;
    }
}

constexpr double smallestZoom = 0.2;

} // namespace

void Window::perform(Command command) {
    switch (state.mode) {
    case State::TITLE:
        if (command == Command::ACTION) {
            state.mode = State::MAP;
        }
        break;
    case State::BATTLE:
        if (command == Command::ACTION) {
            state.endBattle();
        }
        break;
    case State::TEXTBOX:
        if (command == Command::ACTION) {
            state.useTextbox();
        } else if (command == Command::UP || command == Command::DOWN) {
            state.setMenuItem(state.getMenuItem() == 1 ? 2 : 1);
        }
        break;
    case State::MAP:
        performOnMap(command);
        break;
    default:
        break;
    }
    main();
}

void Window::performOnMap(Command command) {
    if (int direction = directionOf(command); direction >= 0) {
        state.walk(direction);
        return;
    }
    switch (command) {
    case Command::ACTION:
        state.useNPC(NPC::USE_KEY);
        break;
    case Command::ZOOM_OUT:
        changeZoom(state.zoom * 2, true);
        break;
    case Command::ZOOM_IN:
        changeZoom(state.zoom / 2, false);
        break;
    case Command::ZOOM_OUT_LITTLE:
        changeZoom(state.zoom + 0.01, true);
        break;
    case Command::ZOOM_IN_LITTLE:
        changeZoom(state.zoom - 0.01, false);
        break;
    case Command::SWITCH_VIEW:
        viewMode = viewMode == 0 ? 1 : 0;
        applyProjection();
        break;
    case Command::NEXT_MAP:
        changeMap(state.currentMap + 1);
        break;
    case Command::PREVIOUS_MAP:
        changeMap(state.currentMap - 1);
        break;
    default:
        break;
    }
}

void Window::changeZoom(double zoom, bool growing) {
    state.zoom = zoom;
    if (growing) {
        // Zooming out stops where the view would show more than the whole map: back to 1.
        const Map* map = rpg ? rpg->getMap(static_cast<unsigned>(state.currentMap)) : nullptr;
        int width = map ? map->tilemap.getWidth() : 0;
        int height = map ? map->tilemap.getHeight() : 0;
        if (Projection::tilesAcross(zoom) > width || Projection::tilesDown(zoom) > height) {
            state.zoom = 1.0;
        }
    } else if (zoom < smallestZoom) {
        state.zoom = 1.0;
    }
    applyProjection();
}

void Window::applyProjection() {
    if (viewMode == 0) {
        backend->topDown(state.zoom);
    } else {
        backend->isometric(state.zoom);
    }
}

void Window::changeMap(int number) {
    // Every number below the map count is a map (an empty one where no lump described it), so
    // both keys step by one: past the last map the next-map key wraps to map 0, and the
    // previous-map key stops at 0.
    if (number < 0) {
        number = 0;
    } else if (number > state.currentMap && (!rpg || !rpg->getMap(static_cast<unsigned>(number)))) {
        number = 0;
    }
    state.currentMap = number;
    state.initMap();
    state.cameraPosition.setX(0);
    state.cameraPosition.setY(0);
}
