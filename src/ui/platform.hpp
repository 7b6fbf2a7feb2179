#pragma once

#include <string>

// What a game window needs from the system it runs on: a GL context, a clock and a way to put
// a finished frame on screen. The window manager beside it schedules the ticks, delivers the
// keys and hands over the archive; the window, the game state, the scenes and the back end are
// the same code on every platform.
class Platform {
  public:
    virtual ~Platform();

    // Makes a GL context for a width x height picture, current from now on, and gives the id
    // of its window.
    virtual int openContext(const char* title, int width, int height, int x, int y) = 0;
    // Milliseconds of an ever-increasing clock.
    virtual int elapsedMilliseconds() = 0;
    // Puts the frame just drawn on screen with `notice` over it (nothing when it is empty).
    virtual void showFrame(const std::string& notice) = 0;
};
