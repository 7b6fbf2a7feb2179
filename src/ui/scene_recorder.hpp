#pragma once

#include "ui/graphics_backend.hpp"

#include <string>
#include <vector>

// One draw call of a scene with everything that decides its pixels: the graphic, where it is,
// its trailing numbers, and whether the HUD projection was on. Animated tile numbers are
// resolved to the tile they show at the time.
struct RecordedQuad {
    int type, x, y, z, width, height, index, first, second, third;
    bool hud;

    bool operator==(const RecordedQuad&) const = default;
};

// What a frame would show: the mode, the view and its zoom, the notice, and the scene's draw
// calls that reach the picture.
struct FrameSignature {
    int mode = -1;
    int viewMode = 0;
    double zoom = 0;
    std::string notice;
    std::vector<RecordedQuad> quads;

    bool operator==(const FrameSignature&) const = default;
};

// A back end that draws nothing and records what a scene asks for, so the window can tell
// whether the next frame would differ from the one on screen. A draw call whose rectangle lies
// wholly outside the projection (beyond a margin of two units) is left out: it cannot change
// a pixel. Needs no GL.
class SceneRecorder : public GraphicsBackend {
  public:
    // Starts a recording in the map projection of the view mode (0 top-down, 1 isometric).
    void start(int viewMode, double zoom);

    void clear() override {}
    void draw(Drawable::GraphicType type, int x, int y, int z, int width, int height, int index,
              ...) override;
    void loadTextureManager() override {}
    void setViewport(int, int, int, int) override {}
    void topDown(double zoom) override;
    void isometric(double zoom) override;
    void toggleHUDOn() override { ++hudDepth; }
    void toggleHUDOff() override { hudDepth = hudDepth > 0 ? hudDepth - 1 : 0; }

    std::vector<RecordedQuad> quads;

  private:
    // The projection's visible rectangle in scene units, and whether the scene is turned.
    struct Extent {
        double left, top, right, bottom;
        bool turned;
    };
    bool reaches(int x, int y, int width, int height) const;

    Extent mapView{10, 10, 330, 210, false};
    int hudDepth = 0;
};
