#pragma once

#include "ui/platform.hpp"
#include "ui/window.hpp"

#include <memory>

// The game window on any platform: its clock and its frames come from the platform, its keys and
// size changes go to the window's own handlers. The mouse is not used.
class PlatformWindow : public Window {
  public:
    // Makes the drawing back end, once the platform's context is current.
    using BackendMaker = std::unique_ptr<GraphicsBackend> (*)();
    // The OpenGL back end, with the GL state a new window starts from.
    static std::unique_ptr<GraphicsBackend> makeOpenGL();

    // Opens the platform's context and starts the game on it (or stays in NO_GAME without a
    // database), with a back end made for that context.
    PlatformWindow(std::unique_ptr<Platform> platform, const char* title, int width, int height,
                   int x, int y, RPG* rpg, BackendMaker makeBackend = makeOpenGL);

    int getTime() override;
    void keyboard(unsigned char key, int x, int y) override;
    void specialKeys(int key, int x, int y) override;
    void reshape(int width, int height) override;
    // Clears, draws the scene of the mode and shows the frame with the notice, if any.
    void draw() override;
    void mouseDragged(int, int) override {}
    void mouseMoved(int, int) override {}
    void mousePressed(int, int, int, int) override {}
    void mouseScrolled(int, int, int, int) override {}

    // Starts another game in this window, from its title screen, as a new window would. The
    // database (not null: an archive that could not be read gives an empty one) must outlive the
    // window or the next replaceGame.
    void replaceGame(RPG* database, const std::string& newNotice);

  private:
    std::unique_ptr<Platform> platform;
    int width;
    int height;
};
