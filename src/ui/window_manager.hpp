#pragma once

#include <vector>

class RPG;
class Window;

// Opens windows and routes the windowing library's callbacks to them.
class WindowManager {
  public:
    virtual ~WindowManager();
    virtual void createWindow(const char* title, int width, int height, int x, int y, RPG* rpg) = 0;
    // Runs the windows until the process ends.
    virtual void run() = 0;

    // The window of a window id, or null when no window has that id.
    static Window* windowOf(int windowID);

    // Windows by window id; ids no window occupies hold null.
    static std::vector<Window*> viewports;
    // The window that receives the idle tick; -1 until the first window is created.
    static int currentWindow;
};
