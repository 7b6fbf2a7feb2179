#pragma once

#include "rgba_image.hpp"
#include "ui/graphics_backend.hpp"

#include <array>
#include <vector>

class RPG;

// A renderer without GL: scenes composed in software from the very texels the texture manager
// gives the GL back end, one canvas pixel per scene unit with the scene's (0, 0) at the
// canvas's top-left corner, whatever the scene's projection. The depth rule is the GL's (a
// larger z is nearer; at equal depths the later one wins), and so is the blending of pictures:
// alpha 0 texels are clear but still hide what lies behind, and without blending they are drawn
// in their colour. The textures live in the renderer and go with it.
class SoftwareRenderer : public GraphicsBackend {
  public:
    SoftwareRenderer(RPG* rpg, int width, int height, std::array<unsigned char, 4> background);

    // Fills the canvas with the background and forgets every depth.
    void clear() override;
    void draw(Drawable::GraphicType type, int x, int y, int z, int width, int height, int index,
              ...) override;
    void loadTextureManager() override;
    // The canvas has no viewport or projections of its own: one pixel is one unit.
    void setViewport(int, int, int, int) override {}
    void topDown(double) override {}
    void isometric(double) override {}
    void toggleHUDOn() override {}
    void toggleHUDOff() override {}
    void render(const Scene& scene) override;

    RgbaImage image;

  private:
    struct Texture {
        std::vector<unsigned char> texels;
        int width = 0;
        int height = 0;
    };

    void drawCommand(const DrawCommand& command);
    // Texture `name`, a width x height picture with its top-left corner at (x, y); parts outside
    // the canvas are cut off. With a `tint`, the texels' colour is the tint's (an alpha-only
    // character).
    void drawTexture(int name, int x, int y, int z, int width, int height, bool blend,
                     const unsigned char* tint = nullptr);
    void drawBox(const DrawCommand& box);
    // Blends one pixel at depth z: the colour at `alpha` over what is there.
    void plot(int x, int y, int z, const unsigned char* rgb, int alpha);
    int keep(const unsigned char* pixels, int width, int height);

    std::array<unsigned char, 4> background;
    std::vector<int> depth;
    // Texture names are positions in this list plus one (0 is "no texture").
    std::vector<Texture> textures;
};
