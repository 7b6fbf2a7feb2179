#pragma once

// A picture that can say its size and the value of any pixel by one linear index:
// index = row * width + column, with row 0 at the bottom of the picture as shown.
class Drawable {
  public:
    // The kinds of graphic the back end draws.
    enum GraphicType {
        WALKABOUT = 0,
        RESERVED = 1,
        ENEMY = 2,
        MAPTILE = 3,
        BACKDROP = 4,
        CHARACTER = 5,
        BOX = 6,
    };

    virtual ~Drawable() = default;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual short getPixel(int index) const = 0;
};
