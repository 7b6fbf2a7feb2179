#pragma once

#include "pictures/drawable.hpp"

#include <cstdarg>

// The trailing integers of a draw or texture request, by name. Both the back ends and the
// texture manager take them as C variadic arguments whose number depends on the graphic type;
// they are decoded here and nowhere else.
struct DrawArguments {
    int first = 0;
    int second = 0;
    int third = 0;
};

// How many trailing integers GraphicsBackend::draw takes for `type`.
constexpr int drawArgumentCount(Drawable::GraphicType type) {
    switch (type) {
    case Drawable::WALKABOUT:
        return 3; // palette, direction, frame
    case Drawable::RESERVED:
        return 2;
    case Drawable::ENEMY:
        return 2; // palette, size class
    case Drawable::MAPTILE:
        return 2; // tileset, translucent flag
    case Drawable::BACKDROP:
        return 0;
    case Drawable::CHARACTER:
        return 2; // colour, outline flag
    case Drawable::BOX:
        return 2; // fill colour, border colour
    }
    return 0;
}

// How many trailing integers TextureManager::create takes for `type`.
constexpr int textureArgumentCount(Drawable::GraphicType type) {
    switch (type) {
    case Drawable::MAPTILE:
        return 1; // tileset
    case Drawable::CHARACTER:
        return 1; // outline flag
    case Drawable::BOX:
        return 0;
    default:
        return drawArgumentCount(type);
    }
}

// Reads `count` integers (at most three) from `args`; the rest stay 0.
inline DrawArguments readArguments(int count, va_list args) {
    DrawArguments decoded;
    if (count > 0) {
        decoded.first = va_arg(args, int);
    }
    if (count > 1) {
        decoded.second = va_arg(args, int);
    }
    if (count > 2) {
        decoded.third = va_arg(args, int);
    }
    return decoded;
}
