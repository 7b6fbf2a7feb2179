#pragma once

#include "pictures/drawable.hpp"
#include "scene/projection.hpp"

#include <string>
#include <vector>

// One thing a frame draws, in the drawing vocabulary of the graphics back end: a picture (a
// walkabout frame, an enemy, a map tile, a backdrop, a character) or a box, as a rectangle of
// scene units at a depth, with the numbers that pick the picture and its colours.
struct DrawCommand {
    Drawable::GraphicType type = Drawable::RESERVED;
    int x = 0;
    int y = 0;
    int z = 0;
    int width = 0;
    int height = 0;
    // The picture's number as the scene asked for it (a tile number may be an animated one);
    // for a box, its translucent flag.
    int index = 0;
    // By type: WALKABOUT palette, direction, frame; ENEMY palette, size class; MAPTILE tileset,
    // translucent flag; CHARACTER master colour, outline flag; BOX fill and border colours.
    int first = 0;
    int second = 0;
    int third = 0;
    // How many HUD projections are on around it; 0 in the map projection.
    int hud = 0;
    // What the picture shows now: an animated tile resolved to the tile its pattern stands on,
    // otherwise `index`. Two frames that differ only here look different.
    int shows = 0;
    // Whether it can change a pixel of the projection it is drawn in.
    bool visible = true;

    bool operator==(const DrawCommand&) const = default;
};

// A frame as data: the projection its commands are drawn in, the commands in the order they are
// drawn, and the notice shown over the picture (empty for none). Built by buildScene from the
// game alone, and drawn by any renderer.
struct Scene {
    Projection projection;
    std::vector<DrawCommand> commands;
    std::string notice;

    // Whether the two frames give the same picture: the same projection and notice, and the same
    // commands where they can reach a pixel.
    bool samePicture(const Scene& other) const;
};
