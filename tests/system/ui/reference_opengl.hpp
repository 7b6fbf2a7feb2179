#pragma once

#include "ui/graphics_backend.hpp"

// The per-quad OpenGL 1.x back end the player drew with before its drawing was batched, kept
// unchanged as the reference the batched back end must match pixel for pixel: immediate-mode quads,
// one per draw call, with nearest-filtered textures from the texture manager. Needs a current GL
// context for everything it does.
class ReferenceOpenGL : public GraphicsBackend {
  public:
    ReferenceOpenGL();

    void clear() override;
    void draw(Drawable::GraphicType type, int x, int y, int z, int width, int height, int index,
              ...) override;
    // Replacing a texture manager releases the GL textures the old one made: the new one
    // converts the pictures again, so keeping them would only leak texture memory.
    void loadTextureManager() override;
    void setViewport(int x, int y, int width, int height) override;
    void topDown(double zoom) override;
    void isometric(double zoom) override;
    void toggleHUDOn() override;
    void toggleHUDOff() override;

    // The texture manager's callback: one texture of width x height RGBA texels, left bound.
    // `format` 0..5 picks the internal format (alpha, luminance, luminance-alpha, intensity,
    // RGB, RGBA); any other code makes no texture and gives 0.
    static int createTexture(unsigned char* pixels, int width, int height, int format);

  private:
    void drawBox(int x, int y, int z, int width, int height, bool translucent, int fill,
                 int border);
    void drawTextured(unsigned texture, int x, int y, int z, int width, int height, bool blend);
};
