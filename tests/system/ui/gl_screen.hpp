#pragma once

#include "xvfb_display.hpp"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>

// One GLUT window of width x height on a private X server, made once for a whole test program
// and current for every test. A display that does not come up fails every test (it does not
// skip them); `ready` and `error` say which.
class GLScreen : public ::testing::Environment {
  public:
    GLScreen(const char* name, int width, int height) : name(name), width(width), height(height) {}

    void SetUp() override {
        if (!display.start(&error)) {
            return;
        }
        ready = true;
        int argc = 1;
        glutInit(&argc, arguments);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(width, height);
        glutCreateWindow(name);
        glutDisplayFunc([] {});
        for (int i = 0; i < 10; ++i) {
            glutMainLoopEvent();
        }
    }
    // The server is left to end with the process: the GL context lives until then, and
    // stopping the server under it would make the GL library fail at exit.

    XvfbDisplay display;
    bool ready = false;
    std::string error;

  private:
    const char* name;
    // GLUT may keep the argument vector, so it lives as long as the environment.
    char* arguments[2] = {const_cast<char*>(name), nullptr};
    int width;
    int height;
};
