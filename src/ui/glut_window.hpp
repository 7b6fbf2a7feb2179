#pragma once

#include "ui/platform_window.hpp"

// The game window on GLUT: a double-buffered, depth-buffered GL window with an OpenGL back end,
// GLUT's elapsed-time clock, and the key and reshape handlers of Window.
class GLUTWindow : public PlatformWindow {
  public:
    // Creates the GLUT window (it becomes GLUT's current window) and starts the game on it;
    // without a database the window stays in NO_GAME.
    GLUTWindow(const char* title, int width, int height, int x, int y, RPG* rpg);
};
