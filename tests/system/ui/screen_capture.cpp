/*
 * Reads a window's pixels from the X server into a plain RGB array, then counts colours in it or
 * saves it as a PNG. Rows are packed without padding, three bytes a pixel, and all access relies
 * on that layout.
 */
#include "screen_capture.hpp"

#include "rgba_image.hpp"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>

// Right and bottom are exclusive and clipped to the picture, so an empty screenshot counts 0; left
// and top must not be negative.
int Screenshot::count(const Rgb& colour, int left, int top, int right, int bottom) const {
    int found = 0;
    for (int y = top; y < bottom && y < height; ++y) {
        for (int x = left; x < right && x < width; ++x) {
            found += at(x, y) == colour ? 1 : 0;
        }
    }
    return found;
}

bool Screenshot::savePng(const std::string& path) const {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::copy_n(&rgb[(static_cast<std::size_t>(y) * width + x) * 3], 3, image.at(x, y));
        }
    }
    std::string error;
    return writePng(path, image, &error);
}

// Opens a connection of its own for each call, so the window may belong to another process.
Screenshot captureWindow(unsigned long window, int width, int height) {
    Screenshot shot;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return shot;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image) {
        shot.width = width;
        shot.height = height;
        shot.rgb.resize(static_cast<std::size_t>(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                unsigned long pixel = XGetPixel(image, x, y);
                std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
                // The shifts expect 8 bits a channel with red on top: 0xFF8000 gives 255, 128, 0.
                shot.rgb[i] = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
                shot.rgb[i + 1] = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
                shot.rgb[i + 2] = static_cast<unsigned char>(pixel & image->blue_mask);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return shot;
}
