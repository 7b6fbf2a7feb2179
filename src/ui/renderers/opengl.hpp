#pragma once

#include "ui/graphics_backend.hpp"
#include "ui/renderers/clip_side.hpp"
#include "ui/renderers/quad_batch.hpp"

#include <memory>
#include <vector>

struct AtlasRegion;
class TextureStacks;

// The OpenGL 1.x back end. Draw calls are gathered into vertex arrays and drawn with as few
// draw calls as their state allows: a run of quads that share a texture, blending and texture
// environment is one glDrawArrays of triangles. Pictures come from atlas pages (one texture
// for a whole tileset, sprite set, font...) wherever that keeps every pixel as the picture's
// own texture gives it (see atlasKeepsPixels): the top-down view and the HUD at the zooms of
// the zoom keys in a window of 640 x 400 or a power-of-two multiple. In other views (turned,
// or at a scale like 700 x 437) they come from stacks of the pictures' own textures (see
// TextureStacks), and each quad is split into triangles as the GL splits it drawn alone, which
// depends on whether the GL clips it (see ClipTransform): that keeps the pixels of drawing
// quad by quad. A quad the clip test cannot be sure of is drawn alone as a GL quad.
//
// Gathered quads are drawn at flush(), and before anything that changes what they would be
// drawn with (clear, viewport, projection, HUD, texture manager). Uses client-side arrays only
// (GL_QUADS only for the quads drawn alone) and no windowing library, so it runs in any
// current GL context.
class OpenGL : public GraphicsBackend {
  public:
    OpenGL();
    ~OpenGL() override;

    void clear() override;
    void draw(Drawable::GraphicType type, int x, int y, int z, int width, int height, int index,
              ...) override;
    void flush() override;
    // Replacing a texture manager releases the GL textures the old one made: the new one
    // converts the pictures again, so keeping them would only leak texture memory.
    void loadTextureManager() override;
    void setViewport(int x, int y, int width, int height) override;
    void topDown(double zoom) override;
    void isometric(double zoom) override;
    void toggleHUDOn() override;
    void toggleHUDOff() override;
    // Draws the scene in its own view and zoom, in the viewport setViewport set: the commands
    // that can reach a pixel, batched as draw() batches them.
    void render(const Scene& scene) override;

    // The texture manager's callback: one texture of width x height RGBA texels, left bound.
    // `format` 0..5 picks the internal format (alpha, luminance, luminance-alpha, intensity,
    // RGB, RGBA); any other code makes no texture and gives 0.
    static int createTexture(unsigned char* pixels, int width, int height, int format);

    // Draw calls issued since construction (for measurements).
    long drawCalls = 0;
    // When set, every quad drawn is also appended to `captured` as two triangles, and the
    // state of every draw call to `capturedStates` (for measurements).
    bool capture = false;
    std::vector<BatchVertex> captured;
    std::vector<BatchState> capturedStates;

  private:
    void drawCommand(const DrawCommand& command);
    void drawBox(int x, int y, int z, int width, int height, bool translucent, int fill,
                 int border);
    void drawPicture(Drawable::GraphicType type, int x, int y, int z, int width, int height,
                     int index, int first, int second, int third);
    // Loads the projection of the map (or the HUD, while one is on) into the GL.
    void loadProjection(bool inHud);
    // The map's view and zoom, turned 45 degrees in the isometric view.
    void setView(Projection::View view, double zoom);
    // Gathers a quad from an atlas region (the picture drawn blended and modulated).
    bool gatherFromAtlas(const AtlasRegion* region, int x, int y, int z, int width, int height,
                         const unsigned char* colour);
    // Gathers a quad from a picture's own texture.
    void gatherOwnTexture(int texture, int x, int y, int z, int width, int height, bool blend,
                          const unsigned char* colour);
    void gather(BatchState state, BatchQuad quad);
    void viewChanged();
    void captureRun();

    QuadBatch batch;
    // What setViewport, topDown and isometric last set; nothing yet (zoom 0) until they are
    // called or a scene sets them.
    Projection projection{Projection::TOP_DOWN, 0, {0, 0, 0, 0}};
    int hudDepth = 0;
    bool atlasSafe = false;
    // Where the atlas is not used: where the quads lie against the picture's edges.
    ClipTransform clipTransform;
    // The pictures' own textures again as layers of stacks, where the GL has 3D textures.
    std::unique_ptr<TextureStacks> stacks;
};
