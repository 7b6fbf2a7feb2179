#include "ui/platform_window.hpp"

#include "ui/renderers/opengl.hpp"

#include <GL/gl.h>
#include <algorithm>
#include <memory>

std::unique_ptr<GraphicsBackend> PlatformWindow::makeOpenGL() {
    auto openGL = std::make_unique<OpenGL>();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(1, 1, 1, 0);
    return openGL;
}

PlatformWindow::PlatformWindow(std::unique_ptr<Platform> platformOfWindow, const char* title,
                               int width, int height, int x, int y, RPG* rpg,
                               BackendMaker makeBackend)
    : platform(std::move(platformOfWindow)), width(width), height(height) {
    setID(platform->openContext(title, width, height, x, y));
    backend = makeBackend();
    openGame(rpg, width, height);
}

int PlatformWindow::getTime() {
    return platform->elapsedMilliseconds();
}

void PlatformWindow::keyboard(unsigned char key, int, int) {
    perform(commandOfCharacter(key));
}

void PlatformWindow::specialKeys(int key, int, int) {
    perform(commandOfSpecialKey(key));
}

void PlatformWindow::reshape(int newWidth, int newHeight) {
    fitView(newWidth, newHeight);
}

void PlatformWindow::draw() {
    backend->clear();
    drawScene();
    backend->flush();
    platform->showFrame(notice);
}

void PlatformWindow::replaceGame(RPG* database, const std::string& newNotice) {
    // A game state is not assignable (it holds the game's grids and battle by identity): the
    // window's own is ended and made anew in place.
    std::destroy_at(&state);
    std::construct_at(&state);
    state.mode = State::MAP;
    state.currentMap = 0;
    tickCount = 0;
    // The new game's first picture is owed whatever the last one showed.
    framesOwed = std::max(framesOwed, 1);
    notice = newNotice;
    openGame(database, width, height);
    main();
}
