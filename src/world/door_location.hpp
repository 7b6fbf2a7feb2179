#pragma once

#include "world/door_link.hpp"
#include "world/point2d.hpp"

#include <vector>

// One of a map's 100 doors: a tile, whether the door exists, and where it leads. Play uses only
// the first link; later ones are kept as the archive lists them.
class DoorLocation {
  public:
    short getX() const { return position.x; }
    short getY() const { return position.y; }
    void setX(short x) { position.x = x; }
    void setY(short y) { position.y = y; }
    Point2D getPosition() const { return position; }
    // The pixel position of the door's tile, kept to 16 bits.
    Point2D getPixelPosition() const;
    bool isEnabled() const { return enabled; }
    void setEnabled(bool value) { enabled = value; }

    bool operator==(const DoorLocation&) const = default;

    std::vector<DoorLink> links;
    Point2D position;
    bool enabled = false;
};
