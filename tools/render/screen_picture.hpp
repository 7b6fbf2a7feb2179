#pragma once

#include "rgba_image.hpp"

#include <optional>
#include <string>

class OffscreenWindow;
class RPG;

// What the window shows: the title, or the walking scene on a map.
struct ScreenRequest {
    // Without a map: the title screen.
    std::optional<int> map;
    // The party's tile. When not given: the start tile on the start map, elsewhere the tile of
    // the map's first door (where a door from elsewhere lands), else the map's middle.
    std::optional<int> x;
    std::optional<int> y;
    // When not given, the player's own zoom of 1, whatever the map's size.
    std::optional<double> zoom;
    bool isometric = false;
    // Ticks of tile animation before the picture is taken.
    int ticks = 0;
};

// Puts the window in the state the request describes: on map N with the party standing on its
// tile, the view zoomed and turned as the keys would set them. False, with why, when the map or
// the tile does not exist or a zoom given is one the keys would not keep. Where the party was
// put without a tile given goes to `chosen` ("the start tile 6 5"), when it is not null.
bool placeWindow(OffscreenWindow& window, RPG& rpg, const ScreenRequest& request,
                 std::string* problem, std::string* chosen = nullptr);

// Exit statuses of the render tool's failures.
enum RenderFailure { RENDER_NOT_WRITTEN = 1, RENDER_NOTHING_TO_DRAW = 2 };

// The 640 x 400 picture of the window, drawn offscreen. False, with why and the exit status
// in `failure`, when it cannot be made.
bool renderScreen(RPG& rpg, const ScreenRequest& request, RgbaImage& out, std::string* problem,
                  int* failure, std::string* chosen = nullptr);
