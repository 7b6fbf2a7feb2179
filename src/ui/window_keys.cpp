#include "ui/window.hpp"

#include "data/rpg.hpp"
#include "world/geometry.hpp"

namespace {

bool isActionKey(unsigned char key) {
    return key == '\n' || key == '\r' || key == ' ';
}

// The direction of an arrow key, or -1.
int arrowDirection(int key) {
    switch (key) {
    case Window::KEY_UP:
        return geometry::UP;
    case Window::KEY_RIGHT:
        return geometry::RIGHT;
    case Window::KEY_DOWN:
        return geometry::DOWN;
    case Window::KEY_LEFT:
        return geometry::LEFT;
    default:
        return -1;
    }
}

constexpr double smallestZoom = 0.2;

} // namespace

void Window::keyPressed(unsigned char key) {
    switch (state.mode) {
    case State::TITLE:
        if (isActionKey(key)) {
            state.mode = State::MAP;
        }
        break;
    case State::BATTLE:
        if (isActionKey(key)) {
            state.endBattle();
        }
        break;
    case State::TEXTBOX:
        if (isActionKey(key)) {
            state.useTextbox();
        }
        break;
    case State::MAP:
        if (isActionKey(key)) {
            state.useNPC(NPC::USE_KEY);
            break;
        }
        switch (key) {
        case '-':
            changeZoom(state.zoom * 2, true);
            break;
        case '=':
            changeZoom(state.zoom / 2, false);
            break;
        case '[':
            changeZoom(state.zoom + 0.01, true);
            break;
        case ']':
            changeZoom(state.zoom - 0.01, false);
            break;
        case 'I':
        case 'i':
            viewMode = viewMode == 0 ? 1 : 0;
            applyProjection();
            break;
        case 'N':
        case 'n':
            changeMap(state.currentMap + 1);
            break;
        case 'P':
        case 'p':
            changeMap(state.currentMap - 1);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    main();
}

void Window::specialKeyPressed(int key) {
    int direction = arrowDirection(key);
    if (state.mode == State::MAP && direction >= 0) {
        state.walk(direction);
    } else if (state.mode == State::TEXTBOX && (key == KEY_UP || key == KEY_DOWN)) {
        state.setMenuItem(state.getMenuItem() == 1 ? 2 : 1);
    }
    main();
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
