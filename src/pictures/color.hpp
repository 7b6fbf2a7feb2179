#pragma once

#include "io/lump.hpp"
#include "io/record_io.hpp"

// One colour of the master palette; each component has 6 bits (0..63).
struct Color {
    short red = 0;
    short green = 0;
    short blue = 0;

    Color() = default;
    Color(int red, int green, int blue)
        : red(static_cast<short>(red)), green(static_cast<short>(green)),
          blue(static_cast<short>(blue)) {}

    bool operator==(const Color&) const = default;
};

// A 6-bit component as an 8-bit one: 0 -> 0, 63 -> 255. Components outside 0..63 (a damaged
// palette) are clamped first so the result always fits in a byte.
constexpr int widenComponent(int component) {
    int c = component < 0 ? 0 : (component > 63 ? 63 : component);
    return c * 4 + c / 16;
}

template <class IO> void transfer(IO& io, Color& color) {
    io.number(color.red);
    io.number(color.green);
    io.number(color.blue);
}

Lump& operator>>(Lump& lump, Color& color);
Lump& operator<<(Lump& lump, const Color& color);
