#pragma once

#include "ui/platform.hpp"

#include <string>

// The browser platform: a WebGL context on the page's canvas (#canvas), the page's
// high-resolution clock, and the notice shown by the page over the canvas. The browser puts a
// frame on screen by itself once the code that drew it returns.
class WebPlatform : public Platform {
  public:
    int openContext(const char* title, int width, int height, int x, int y) override;
    int elapsedMilliseconds() override;
    void showFrame(const std::string& notice) override;

  private:
    double start = 0;
    // What the page shows now, so that it is told only of changes.
    std::string shownNotice;
};
