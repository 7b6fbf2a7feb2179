#pragma once

// The GLX context current on this thread, kept aside while another window system's context
// (EGL's) is current. Apart from the game's headers: X names its types Window, Font, Drawable.
class GlxCurrent {
  public:
    // Remembers the current context; false when there is none.
    bool remember();
    // The X window the context draws into.
    unsigned long window() const { return drawable; }
    // Waits until the X server has everything drawn so far.
    void sync() const;
    void release() const;
    void restore() const;

  private:
    void* display = nullptr;
    unsigned long drawable = 0;
    void* context = nullptr;
};
