#include "ui/renderers/clip_side.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Far more than the GL's rounding of a turned clip coordinate, far less than the 1/256 pixel
// it places vertices by.
constexpr double margin = 1e-5;

// The GL clips a vertex beyond -w..w (w is 1 here); one on an edge stays.
bool beyond(float clip) {
    return clip > 1.0f || clip < -1.0f;
}

} // namespace

ClipTransform::ClipTransform(const Ortho& ortho, bool turned) : turned(turned) {
    // The GL takes glOrtho's numbers as single floats and makes its matrix of them.
    const auto left = static_cast<float>(ortho.left);
    const auto right = static_cast<float>(ortho.right);
    const auto bottom = static_cast<float>(ortho.bottom);
    const auto top = static_cast<float>(ortho.top);
    const auto nearest = static_cast<float>(ortho.nearest);
    const auto farthest = static_cast<float>(ortho.farthest);
    scale[0] = 2.0f / (right - left);
    shift[0] = -(right + left) / (right - left);
    scale[1] = 2.0f / (top - bottom);
    shift[1] = -(top + bottom) / (top - bottom);
    scale[2] = -2.0f / (farthest - nearest);
    shift[2] = -(farthest + nearest) / (farthest - nearest);
    // Turned: model x = x cos - y sin, model y = x sin + y cos.
    const double half = std::sqrt(0.5);
    xx = scale[0] * half;
    xy = -scale[0] * half;
    xw = shift[0];
    yx = scale[1] * half;
    yy = scale[1] * half;
    yw = shift[1];
    zz = scale[2];
    zw = shift[2];
}

ClipTransform::Corner ClipTransform::unturnedCorner(float x, float y, float z) const {
    const float units[3] = {x, y, z};
    Corner corner = IN;
    for (int axis = 0; axis < 3; ++axis) {
        // The product rounded on its own (a product of two floats is exact in a double), or
        // fused with the sum.
        const auto product = static_cast<float>(static_cast<double>(scale[axis]) * units[axis]);
        const bool twice = beyond(product + shift[axis]);
        const bool once = beyond(std::fmaf(scale[axis], units[axis], shift[axis]));
        if (twice && once) {
            return OUT;
        }
        if (twice != once) {
            corner = EITHER;
        }
    }
    return corner;
}

ClipTransform::Corner ClipTransform::turnedCorner(double x, double y, double z) const {
    const double furthest = std::max(
        {std::abs(xx * x + xy * y + xw), std::abs(yx * x + yy * y + yw), std::abs(zz * z + zw)});
    return furthest > 1 + margin ? OUT : furthest >= 1 - margin ? EITHER : IN;
}

ClipSide ClipTransform::side(const BatchQuad& quad) const {
    const int xs[2] = {quad.x, quad.x + quad.width};
    const int ys[2] = {quad.y, quad.y + quad.height};
    bool unsure = false;
    for (int x : xs) {
        for (int y : ys) {
            const Corner corner = turned
                                      ? turnedCorner(x, y, quad.z)
                                      : unturnedCorner(static_cast<float>(x), static_cast<float>(y),
                                                       static_cast<float>(quad.z));
            if (corner == OUT) {
                return ClipSide::CROSSES;
            }
            unsure = unsure || corner == EITHER;
        }
    }
    return unsure ? ClipSide::UNSURE : ClipSide::INSIDE;
}
