#pragma once

#include "pictures/drawable.hpp"
#include "scene/scene.hpp"
#include "ui/renderers/texture_manager.hpp"

#include <memory>

class RPG;

// The only path from the game to the screen: clearing, viewport and projections, and the draw
// commands of a scene. render() draws a whole scene; draw() is one command of it, described by
// a graphic type, a position, a depth and a size.
//
// Coordinates: in the HUD projection and in the top-down one at zoom 1, x runs from 10 (left) to
// 330 (right) and y from 10 (top) to 210 (bottom); a larger z is nearer the viewer.
class GraphicsBackend {
  public:
    virtual ~GraphicsBackend();

    virtual void clear() = 0;
    // The trailing integers depend on `type`:
    // WALKABOUT set: palette, direction, frame; ENEMY picture: palette, size class;
    // MAPTILE tile: tileset, translucent flag; BACKDROP backdrop: none;
    // CHARACTER code: colour, outline flag; BOX translucent flag: fill colour, border colour;
    // RESERVED: two numbers (never drawn).
    virtual void draw(Drawable::GraphicType type, int x, int y, int z, int width, int height,
                      int index, ...) = 0;
    virtual void loadTextureManager() = 0;
    virtual void setViewport(int x, int y, int width, int height) = 0;
    virtual void topDown(double zoom) = 0;
    virtual void isometric(double zoom) = 0;
    // Switches to the fixed 320 x 200 projection and back; pairs nest.
    virtual void toggleHUDOn() = 0;
    virtual void toggleHUDOff() = 0;
    // Draws the scene's commands in order, each in its projection, over what the frame holds.
    // This one hands every command to draw() between the HUD switches it needs, in the
    // projection set before; renderers of their own draw the scene in its own projection.
    virtual void render(const Scene& scene);
    // A back end may hold draws back to draw many at once; this draws every draw held back.
    // The frame calls it before anything else draws into the GL context and before the
    // buffers are swapped. Back ends that draw at once have nothing to do.
    virtual void flush() {}

    // Stores the database and builds the texture manager for it.
    void setRPG(RPG* database);

    RPG* rpg = nullptr;
    std::unique_ptr<TextureManager> textureManager;
};
