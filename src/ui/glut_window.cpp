/*
 * Supplies PlatformWindow with a GLUT platform and passes the other arguments through.
 */
#include "ui/glut_window.hpp"

#include "ui/glut_platform.hpp"

GLUTWindow::GLUTWindow(const char* title, int width, int height, int x, int y, RPG* rpg)
    : PlatformWindow(std::make_unique<GLUTPlatform>(), title, width, height, x, y, rpg) {}
