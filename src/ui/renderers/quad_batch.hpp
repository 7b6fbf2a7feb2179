#pragma once

#include <vector>

// One corner of a quad as the vertex arrays hold it: position, texture coordinate (r picks
// the layer of a 3D texture), colour.
struct BatchVertex {
    float x, y, z;
    float s, t, r;
    float red, green, blue, alpha;
};

// What the quads of one draw call share. Quads of other state start a new run, so the order in
// which quads reach the screen is the order in which they were asked for.
struct BatchState {
    // The texture name, 0 for none.
    unsigned texture = 0;
    bool blend = true;
    // Texture environment: the texel times the quad's colour (atlas pictures), or the texel
    // alone with the colour only where the texture has none (the pictures' own textures).
    bool modulate = false;
    // Drawn as the GL's own quad, one per draw call: a quad that may or may not reach beyond
    // the picture's edges (see ClipSide::UNSURE), which only the GL itself can tell.
    bool wholeQuad = false;
    // The texture is a stack of pictures (a 3D texture) rather than a picture or an atlas page.
    bool stacked = false;

    bool operator==(const BatchState&) const = default;
};

// A quad: the rectangle (x, y)..(x + width, y + height) at depth z; texture coordinates s0..s1
// from left to right, tAtBottom along the edge at y + height and tAtTop along the edge at y; one
// colour (0..255 components); the layer's depth coordinate r in a stack.
struct BatchQuad {
    int x, y, z, width, height;
    float s0, s1, tAtBottom, tAtTop;
    unsigned char red, green, blue, alpha;
    float layer = 0;
    // The quad reaches beyond the picture's edges. A GL splits a quad it clips along the other
    // diagonal than one it does not, and wherever a texel is not a whole number of pixels the
    // split decides which texel a pixel near the diagonal samples; so each quad of a run is
    // split as the GL would split it drawn alone.
    bool clipped = false;
};

// The quads gathered for the next draw call: two triangles each (or, for a whole quad, its four
// corners in order).
class QuadBatch {
  public:
    // Whether a quad of `next` may join the quads gathered so far (otherwise they must be drawn
    // first).
    bool accepts(const BatchState& next) const {
        return vertices.empty() || (next == state && !state.wholeQuad);
    }
    void add(const BatchState& next, const BatchQuad& quad);
    void clear() { vertices.clear(); }
    bool empty() const { return vertices.empty(); }
    int quadCount() const { return static_cast<int>(vertices.size() / (state.wholeQuad ? 4 : 6)); }

    const BatchState& currentState() const { return state; }
    const std::vector<BatchVertex>& currentVertices() const { return vertices; }

    // The corners of each triangle, numbered as the quad's corners are passed to the GL: 0 at
    // (x, y), 1 at (x, y + height), 2 at (x + width, y + height), 3 at (x + width, y). The GL
    // splits a quad it draws whole so, and one it clips as `clippedCorners`.
    static constexpr int triangleCorners[6] = {0, 1, 2, 0, 2, 3};
    static constexpr int clippedCorners[6] = {0, 1, 3, 1, 2, 3};

  private:
    BatchState state;
    std::vector<BatchVertex> vertices;
};

// An 8-bit colour component as a float, as the GL converts one.
inline float colourComponent(unsigned char value) {
    return static_cast<float>(value) / 255.0f;
}

// Whether pictures sampled from an atlas give the same pixels as their own textures in a view:
// the view is not turned, and one unit of the projection (across x units over viewportWidth
// pixels, down y units over viewportHeight) covers 1, 2, 4... window pixels. Then every pixel's
// centre samples a texel well inside it, on the atlas as on a picture's own texture; in any
// other view a centre may fall close enough to a texel's edge for rounding to pick its
// neighbour, so there the pictures' own textures are used.
bool atlasKeepsPixels(int viewportWidth, int viewportHeight, double across, double down,
                      bool turned);
