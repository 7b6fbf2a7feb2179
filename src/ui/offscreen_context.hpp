#pragma once

#include <string>
#include <vector>

// A GL context that needs no display: Mesa's software rasteriser through EGL without a surface,
// drawing into a framebuffer object of a fixed size. The OpenGL back end draws into it exactly
// as into a window; the picture is read back with pixels().
class OffscreenContext {
  public:
    OffscreenContext() = default;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    ~OffscreenContext();

    // Makes the context and its width x height framebuffer, and makes it current. False (and
    // why, in `error`) when no such context can be had.
    bool open(int width, int height, std::string* error);
    // Makes this context current on the calling thread again.
    bool makeCurrent();
    // Leaves the calling thread without a current context (so that another window system's
    // context can be made current).
    void release();

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // The framebuffer's RGBA bytes, the top row first.
    std::vector<unsigned char> pixels();

  private:
    // The steps of open(); each says why it failed in `error`, and open() closes what was made.
    bool openDisplay(std::string* error);
    bool makeContext(std::string* error);
    bool makeFramebuffer(int width, int height, std::string* error);
    void close();

    void* display = nullptr;
    void* context = nullptr;
    unsigned framebuffer = 0;
    unsigned colourBuffer = 0;
    unsigned depthBuffer = 0;
    int width = 0;
    int height = 0;
};
