#include "ui/renderers/quad_batch.hpp"

#include <algorithm>
#include <cmath>

void QuadBatch::add(const BatchState& next, const BatchQuad& quad) {
    if (vertices.empty()) {
        state = next;
    }
    const float left = static_cast<float>(quad.x);
    const float right = static_cast<float>(quad.x + quad.width);
    const float top = static_cast<float>(quad.y);
    const float bottom = static_cast<float>(quad.y + quad.height);
    const float z = static_cast<float>(quad.z);
    const float r = colourComponent(quad.red);
    const float g = colourComponent(quad.green);
    const float b = colourComponent(quad.blue);
    const float a = colourComponent(quad.alpha);
    const BatchVertex corners[4] = {{left, top, z, quad.s0, quad.tAtTop, r, g, b, a},
                                    {left, bottom, z, quad.s0, quad.tAtBottom, r, g, b, a},
                                    {right, bottom, z, quad.s1, quad.tAtBottom, r, g, b, a},
                                    {right, top, z, quad.s1, quad.tAtTop, r, g, b, a}};
    if (state.wholeQuad) {
        vertices.insert(vertices.end(), corners, corners + 4);
        return;
    }
    for (int corner : state.clipped ? clippedCorners : triangleCorners) {
        vertices.push_back(corners[corner]);
    }
}

ClipTransform::ClipTransform(const Ortho& ortho, bool turned) {
    const double across = 2 / (ortho.right - ortho.left);
    const double down = 2 / (ortho.top - ortho.bottom);
    const double turn = turned ? std::sqrt(0.5) : 1;
    const double shear = turned ? std::sqrt(0.5) : 0;
    // Turned: model x = x cos - y sin, model y = x sin + y cos.
    xx = across * turn;
    xy = -across * shear;
    xw = -(ortho.right + ortho.left) / (ortho.right - ortho.left);
    yx = down * shear;
    yy = down * turn;
    yw = -(ortho.top + ortho.bottom) / (ortho.top - ortho.bottom);
    zz = -2 / (ortho.farthest - ortho.nearest);
    zw = -(ortho.farthest + ortho.nearest) / (ortho.farthest - ortho.nearest);
}

ClipSide ClipTransform::side(const BatchQuad& quad) const {
    // Far more than the GL's rounding of a clip coordinate, far less than the 1/256 pixel it
    // places vertices by.
    constexpr double margin = 1e-5;
    const double xs[2] = {static_cast<double>(quad.x), static_cast<double>(quad.x + quad.width)};
    const double ys[2] = {static_cast<double>(quad.y), static_cast<double>(quad.y + quad.height)};
    const double z = std::abs(zz * quad.z + zw);
    bool outside = z > 1 + margin;
    bool near = !outside && z > 1 - margin;
    for (double x : xs) {
        for (double y : ys) {
            const double furthest =
                std::max(std::abs(xx * x + xy * y + xw), std::abs(yx * x + yy * y + yw));
            outside = outside || furthest > 1 + margin;
            near = near || (furthest >= 1 - margin && furthest <= 1 + margin);
        }
    }
    return outside ? ClipSide::CROSSES : near ? ClipSide::UNSURE : ClipSide::INSIDE;
}

namespace {

// Whether `pixels` over `units` is 1, 2, 4, ... exactly.
bool wholePowerOfTwo(int pixels, double units) {
    if (pixels <= 0 || units <= 0 || units != std::floor(units) || units > pixels) {
        return false;
    }
    auto whole = static_cast<long>(units);
    if (pixels % whole != 0) {
        return false;
    }
    long ratio = pixels / whole;
    return (ratio & (ratio - 1)) == 0;
}

} // namespace

bool atlasKeepsPixels(int viewportWidth, int viewportHeight, double across, double down,
                      bool turned) {
    return !turned && wholePowerOfTwo(viewportWidth, across) &&
           wholePowerOfTwo(viewportHeight, down);
}
