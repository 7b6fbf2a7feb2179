#pragma once

// A pair of 16-bit coordinates: pixel positions (party, camera, trail, enemies) and tile
// positions (doors, map size). Callers do the arithmetic and store the results back as 16 bits.
class Point2D {
  public:
    Point2D() = default;
    Point2D(short x, short y) : x(x), y(y) {}

    short getX() const { return x; }
    short getY() const { return y; }
    void setX(short value) { x = value; }
    void setY(short value) { y = value; }

    bool operator==(const Point2D& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point2D& other) const { return !(*this == other); }

    short x = 0;
    short y = 0;
};
