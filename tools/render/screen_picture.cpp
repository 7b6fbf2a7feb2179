#include "screen_picture.hpp"

#include "data/rpg.hpp"
#include "game_pictures.hpp"
#include "ui/offscreen_context.hpp"
#include "ui/offscreen_window.hpp"

#include <cstdio>

namespace {

constexpr int screenWidth = 640;
constexpr int screenHeight = 400;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void advanceAnimation(RPG& rpg, const Map& map, int ticks) {
    MaptileNode* tileset = rpg.getMaptile(static_cast<unsigned>(map.getTileset()));
    for (int i = 0; tileset && i < ticks; ++i) {
        tileset->animations[0].update();
        tileset->animations[1].update();
    }
}

// Where the party stands on map `n` when no tile is given, and what that tile is.
void defaultTile(const RPG& rpg, int n, const Map& map, int& x, int& y, std::string& what) {
    const Point2D start = rpg.getStartPoint();
    if (n == rpg.general.startMap) {
        x = start.x / 20;
        y = start.y / 20;
        what = "the start tile";
        return;
    }
    for (int d = 0; d < Map::doorCount; ++d) {
        const DoorLocation& door = map.doors[d];
        if (door.isEnabled()) {
            x = door.getX();
            y = door.getY();
            what = "door " + std::to_string(d) + "'s tile";
            return;
        }
    }
    x = map.tilemap.getWidth() / 2;
    y = map.tilemap.getHeight() / 2;
    what = "the middle of the map (it has no door)";
}

// The party's tile on map `n`: the one asked for, else defaultTile's (said in `chosen`). False,
// with why, when it is off the map.
bool partyTile(const RPG& rpg, const ScreenRequest& request, int n, const Map& map, int& x, int& y,
               std::string* problem, std::string* chosen) {
    const int width = map.tilemap.getWidth();
    const int height = map.tilemap.getHeight();
    if (request.x && request.y) {
        x = *request.x;
        y = *request.y;
    } else {
        std::string what;
        defaultTile(rpg, n, map, x, y, what);
        if (chosen) {
            *chosen = "map " + std::to_string(n) + " without --at: the party stands on " + what +
                      ", " + std::to_string(x) + " " + std::to_string(y);
        }
    }
    if (x < 0 || y < 0 || x >= width || y >= height) {
        *problem = "tile " + std::to_string(x) + " " + std::to_string(y) + " is not on map " +
                   std::to_string(n) + ", which is " + std::to_string(width) + " x " +
                   std::to_string(height) + " tiles";
        return false;
    }
    return true;
}

// The zoom asked for on map `n`, or 1. False, with why, when the keys would not keep it.
bool viewZoom(const ScreenRequest& request, int n, const Map& map, double& zoom,
              std::string* problem) {
    const int width = map.tilemap.getWidth();
    const int height = map.tilemap.getHeight();
    // The keys keep a zoom of at least 0.2 whose view shows no more than the whole map; the
    // player starts at 1 on any map, a small one too.
    const double widest = std::max(1.0, std::min(width * 20 / 320.0, height * 20 / 200.0));
    zoom = request.zoom.value_or(1.0);
    if (request.zoom && zoom != 1.0 &&
        (zoom < 0.2 || zoom * 320 / 20 > width || zoom * 200 / 20 > height)) {
        *problem = "zoom " + number(zoom) + " is not one the view can take on map " +
                   std::to_string(n) + ": from 0.2 to " + number(widest);
        return false;
    }
    return true;
}

void standOnTile(OffscreenWindow& window, int n, int x, int y, double zoom, bool isometric) {
    State& state = window.state;
    state.mode = State::MAP;
    state.currentMap = n;
    state.initMap();
    state.partyPosition = Point2D(static_cast<short>(x * 20), static_cast<short>(y * 20));
    state.cameraPosition = state.partyPosition;
    // Standing on the tile, without the step's battle check: a picture starts no battle.
    state.clearTrail();
    state.move(static_cast<short>(x), static_cast<short>(y));
    state.moving = false;
    state.zoom = zoom;
    window.viewMode = isometric ? 1 : 0;
    if (isometric) {
        window.backend->isometric(state.zoom);
    } else {
        window.backend->topDown(state.zoom);
    }
}

} // namespace

bool placeWindow(OffscreenWindow& window, RPG& rpg, const ScreenRequest& request,
                 std::string* problem, std::string* chosen) {
    if (!request.map) {
        return true;
    }
    const int n = *request.map;
    Map* map = n >= 0 ? rpg.getMap(static_cast<unsigned>(n)) : nullptr;
    if (!map) {
        *problem = "no map " + std::to_string(n) + ": " + whatExists("maps", rpg.maps.getSize());
        return false;
    }
    int x = 0;
    int y = 0;
    double zoom = 1.0;
    if (!partyTile(rpg, request, n, *map, x, y, problem, chosen) ||
        !viewZoom(request, n, *map, zoom, problem)) {
        return false;
    }
    standOnTile(window, n, x, y, zoom, request.isometric);
    advanceAnimation(rpg, *map, request.ticks);
    return true;
}

bool renderScreen(RPG& rpg, const ScreenRequest& request, RgbaImage& out, std::string* problem,
                  int* failure, std::string* chosen) {
    OffscreenContext context;
    if (!context.open(screenWidth, screenHeight, problem)) {
        *problem = "cannot draw offscreen: " + *problem;
        *failure = RENDER_NOT_WRITTEN;
        return false;
    }
    OffscreenWindow window(&rpg, &context, screenWidth, screenHeight);
    if (!placeWindow(window, rpg, request, problem, chosen)) {
        *failure = RENDER_NOTHING_TO_DRAW;
        return false;
    }
    out.width = screenWidth;
    out.height = screenHeight;
    out.rgba = window.picture();
    // The window's picture is opaque whatever alpha the frame holds.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) {
        out.rgba[i] = 255;
    }
    return true;
}
