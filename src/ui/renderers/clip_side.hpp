#pragma once

#include "scene/projection.hpp"
#include "ui/renderers/quad_batch.hpp"

// Where a quad lies against the edges of the picture (the GL's clip volume), as far as the GL's
// own rounding can be told.
enum class ClipSide {
    // Every corner inside (or on an edge): the GL draws the quad as it is.
    INSIDE,
    // A corner outside: the GL clips the quad.
    CROSSES,
    // No corner surely outside, but one that the GL's rounding may put on either side.
    UNSURE,
};

// Scene units to the GL's clip coordinates: the glOrtho of a projection, after turning 45
// degrees about the depth axis where the view is turned.
//
// Unturned, a clip coordinate is one product and one sum of single floats (the matrix's other
// terms are zero), rounded once or twice as the GL may fuse them: a corner is sure when both
// roundings put it on the same side. Turned, three terms meet in an order the GL keeps to
// itself, so a corner within a margin of an edge is unsure.
class ClipTransform {
  public:
    ClipTransform() = default;
    ClipTransform(const Ortho& ortho, bool turned);

    ClipSide side(const BatchQuad& quad) const;

  private:
    enum Corner { IN, OUT, EITHER };
    Corner unturnedCorner(float x, float y, float z) const;
    Corner turnedCorner(double x, double y, double z) const;

    bool turned = false;
    // Unturned: clip = scale * unit + shift on each axis, as the GL's single floats hold them.
    float scale[3] = {1, 1, 1};
    float shift[3] = {0, 0, 0};
    // Turned: clip x = xx * x + xy * y + xw, and so on; clip w is 1.
    double xx = 1, xy = 0, xw = 0;
    double yx = 0, yy = 1, yw = 0;
    double zz = 1, zw = 0;
};
