#pragma once

#include "ui/window.hpp"

// The game window on GLUT: a double-buffered, depth-buffered GL window with an OpenGL back end,
// GLUT's elapsed-time clock, and the key and reshape handlers of Window.
class GLUTWindow : public Window {
  public:
    // Creates the GLUT window (it becomes GLUT's current window) and starts the game on it;
    // without a database the window stays in NO_GAME.
    GLUTWindow(const char* title, int width, int height, int x, int y, RPG* rpg);

    int getTime() override;
    void keyboard(unsigned char key, int x, int y) override;
    void specialKeys(int key, int x, int y) override;
    void reshape(int width, int height) override;
    // Clears, draws the scene of the mode and the notice if any, and swaps the buffers.
    void draw() override;
    // The mouse is not used.
    void mouseDragged(int, int) override {}
    void mouseMoved(int, int) override {}
    void mousePressed(int, int, int, int) override {}
    void mouseScrolled(int, int, int, int) override {}

  private:
    void drawNotice();
};
