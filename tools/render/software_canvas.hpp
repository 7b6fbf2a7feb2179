#pragma once

#include "rgba_image.hpp"
#include "ui/texture_manager.hpp"

#include <array>
#include <memory>
#include <vector>

class RPG;

// The game's pictures composed in software from the very texels the texture manager gives the
// GL back end, with the same depth rule (a larger z is nearer; at equal depths the later one
// wins) and the same blending (alpha 0 texels are clear, but still hide what lies behind), one
// canvas pixel per picture pixel.
class SoftwareCanvas {
  public:
    SoftwareCanvas(RPG* rpg, int width, int height, std::array<unsigned char, 4> background);

    // The texture manager whose textures this canvas draws.
    TextureManager& textures() { return manager; }
    // Draws texture `name` of the texture manager, a width x height picture, with its top-left
    // corner at (x, y); parts outside the canvas are cut off. Without blending, alpha 0 texels
    // are drawn in their colour.
    void draw(int name, int x, int y, int z, int width, int height, bool blend);

    RgbaImage image;

  private:
    TextureManager manager;
    std::vector<int> depth;
};
