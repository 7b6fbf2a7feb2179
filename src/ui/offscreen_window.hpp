#pragma once

#include "ui/window.hpp"

#include <vector>

class OffscreenContext;

// The game window without a window: the same tick, keys and scenes on a virtual clock that only
// moves when told to. With an offscreen context it draws a frame with the OpenGL back end into
// it whenever a picture is asked for; the game plays the same whether pictures are taken or
// not.
class OffscreenWindow : public Window {
  public:
    // `context` (current, 640 x 400 or any size) is used, not owned; null for no drawing.
    OffscreenWindow(RPG* rpg, OffscreenContext* context, int width = 640, int height = 400);

    int getTime() override { return now; }
    void keyboard(unsigned char key, int, int) override { perform(commandOfCharacter(key)); }
    void specialKeys(int key, int, int) override { perform(commandOfSpecialKey(key)); }
    void reshape(int width, int height) override { fitView(width, height); }
    // The tick's frame: not drawn, since no one sees it (picture() draws one).
    void draw() override;
    void mouseDragged(int, int) override {}
    void mouseMoved(int, int) override {}
    void mousePressed(int, int, int, int) override {}
    void mouseScrolled(int, int, int, int) override {}

    // Moves the clock on to the moment the next tick is due and runs it.
    void tick();
    // Draws a frame of the scene on show now and reads it back: RGBA bytes, top row first
    // (empty without a context).
    std::vector<unsigned char> picture();

    // Milliseconds of the virtual clock.
    int now = 0;
    // Frames drawn so far.
    int frames = 0;

  private:
    void drawFrame();

    OffscreenContext* context;
};
