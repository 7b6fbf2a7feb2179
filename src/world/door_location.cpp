/*
 * Turns a door's tile into pixels: with 20-pixel tiles, tile (3, 5) gives (60, 100).
 */
#include "world/door_location.hpp"

#include "world/geometry.hpp"

namespace {
constexpr int tilePixels = geometry::tileSize;
}

Point2D DoorLocation::getPixelPosition() const {
    return Point2D(static_cast<short>(position.x * tilePixels),
                   static_cast<short>(position.y * tilePixels));
}
