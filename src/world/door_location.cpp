#include "world/door_location.hpp"

namespace {
constexpr int tilePixels = 20;
}

Point2D DoorLocation::getPixelPosition() const {
    return Point2D(static_cast<short>(position.x * tilePixels),
                   static_cast<short>(position.y * tilePixels));
}
