/*
 * Turns rectangles into the vertices of one draw call and tells when a view suits atlas drawing.
 * The caller asks accepts() before add(), because add() takes the new state only into an empty
 * batch. The vertices then stay until clear() drops them.
 */
#include "ui/renderers/quad_batch.hpp"

#include <cmath>

void QuadBatch::add(const BatchState& next, const BatchQuad& quad) {
    if (vertices.empty()) {
        state = next;
    }
    const float left = static_cast<float>(quad.x);
    // Summed as integers, so a neighbour starting at x + width gets the identical edge.
    const float right = static_cast<float>(quad.x + quad.width);
    const float top = static_cast<float>(quad.y);
    const float bottom = static_cast<float>(quad.y + quad.height);
    const float z = static_cast<float>(quad.z);
    const float r = colourComponent(quad.red);
    const float g = colourComponent(quad.green);
    const float b = colourComponent(quad.blue);
    const float a = colourComponent(quad.alpha);
    const float layer = quad.layer;
    const BatchVertex corners[4] = {{left, top, z, quad.s0, quad.tAtTop, layer, r, g, b, a},
                                    {left, bottom, z, quad.s0, quad.tAtBottom, layer, r, g, b, a},
                                    {right, bottom, z, quad.s1, quad.tAtBottom, layer, r, g, b, a},
                                    {right, top, z, quad.s1, quad.tAtTop, layer, r, g, b, a}};
    if (state.wholeQuad) {
        vertices.insert(vertices.end(), corners, corners + 4);
        return;
    }
    // Clipping moves the shared diagonal from corners 0-2 to corners 1-3.
    for (int corner : quad.clipped ? clippedCorners : triangleCorners) {
        vertices.push_back(corners[corner]);
    }
}

namespace {

// Whether `pixels` over `units` is 1, 2, 4, ... exactly.
bool wholePowerOfTwo(int pixels, double units) {
    // Also rejects NaN, and bounds units by an int before the cast below.
    if (pixels <= 0 || units <= 0 || units != std::floor(units) || units > pixels) {
        return false;
    }
    auto whole = static_cast<long>(units);
    if (pixels % whole != 0) {
        return false;
    }
    long ratio = pixels / whole;
    // A power of two has one set bit: 4 & 3 is 0, but 3 & 2 is 2.
    return (ratio & (ratio - 1)) == 0;
}

} // namespace

bool atlasKeepsPixels(int viewportWidth, int viewportHeight, double across, double down,
                      bool turned) {
    return !turned && wholePowerOfTwo(viewportWidth, across) &&
           wholePowerOfTwo(viewportHeight, down);
}
