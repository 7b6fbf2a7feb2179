#pragma once

#include "ui/window_manager.hpp"

#include <memory>
#include <vector>

// The window manager on GLUT. Its static callbacks find the window by GLUT's window id and call
// the window operation of the same name.
class GLUTManager : public WindowManager {
  public:
    // Initialises GLUT with the single argument "run"; the program's own arguments are not
    // handed to GLUT.
    GLUTManager();

    void createWindow(const char* title, int width, int height, int x, int y, RPG* rpg) override;
    // Enters GLUT's main loop, which does not return.
    void run() override;
    // Takes a window whose GLUT window was just created (and is GLUT's current one): makes it
    // the current window, enters it in the window table and registers the callbacks. Owned
    // until the process ends.
    static void openWindow(std::unique_ptr<Window> window);

    static void draw();
    // The idle callback: runs the tick of the current window. When no tick is due it parks
    // itself on a timer armed for the time left, so the process sleeps in GLUT's event wait
    // (and still handles input at once) instead of spinning.
    static void mainLoop();
    static void keyboard(unsigned char key, int x, int y);
    static void specialKeys(int key, int x, int y);
    static void mousePressed(int button, int state, int x, int y);
    static void mouseDragged(int x, int y);
    static void mouseMoved(int x, int y);
    static void reshape(int width, int height);
    static void mouseScrolled(int a, int b, int c, int d);

  private:
    static void resumeIdle(int);

    // The windows opened, owned until the process ends.
    static std::vector<std::unique_ptr<Window>> openedWindows;
};
