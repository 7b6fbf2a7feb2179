#include "ui/offscreen_window.hpp"

#include "ui/offscreen_context.hpp"
#include "ui/renderers/opengl.hpp"

#include <GL/gl.h>

namespace {

// Takes every call and draws nothing: a game played without pictures.
class NoDrawing : public GraphicsBackend {
  public:
    void clear() override {}
    void draw(Drawable::GraphicType, int, int, int, int, int, int, ...) override {}
    void loadTextureManager() override {}
    void setViewport(int, int, int, int) override {}
    void topDown(double) override {}
    void isometric(double) override {}
    void toggleHUDOn() override {}
    void toggleHUDOff() override {}
    void render(const Scene&) override {}
};

} // namespace

OffscreenWindow::OffscreenWindow(RPG* rpg, OffscreenContext* drawingContext, int width, int height)
    : context(drawingContext) {
    if (context) {
        context->makeCurrent();
        backend = std::make_unique<OpenGL>();
        // The same start as the window's own GL state.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(1, 1, 1, 0);
    } else {
        backend = std::make_unique<NoDrawing>();
    }
    openGame(rpg, width, height);
}

void OffscreenWindow::draw() {
    // Nobody looks between pictures: frames are drawn when picture() asks for one.
}

void OffscreenWindow::drawFrame() {
    backend->clear();
    drawScene();
    // The batched back end holds quads back until the frame ends.
    backend->flush();
    ++frames;
}

void OffscreenWindow::tick() {
    now = lastTick + tickInterval;
    main();
}

std::vector<unsigned char> OffscreenWindow::picture() {
    if (!context) {
        return {};
    }
    context->makeCurrent();
    drawFrame();
    if (frames == 1) {
        // The very first frame is cleared to white; the window shows it only until the next.
        drawFrame();
    }
    return context->pixels();
}
