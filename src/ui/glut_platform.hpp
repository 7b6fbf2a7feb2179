#pragma once

#include "ui/platform.hpp"

// The desktop platform: a double-buffered, depth-buffered GLUT window, GLUT's elapsed-time clock,
// the notice in GLUT's bitmap font and a buffer swap per frame.
class GLUTPlatform : public Platform {
  public:
    int openContext(const char* title, int width, int height, int x, int y) override;
    int elapsedMilliseconds() override;
    void showFrame(const std::string& notice) override;
};
