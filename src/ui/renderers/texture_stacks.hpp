#pragma once

#include <vector>

// Where a picture's own texture lies in a stack: the stack's texture name and the depth
// coordinate of its layer's centre; for an RGBA picture also of a layer of the same texels at
// full alpha, which looks drawn blended as the picture drawn without blending looks, so that
// opaque and blended quads can share a draw call.
struct StackPlace {
    unsigned texture = 0;
    float depth = 0;
    // Negative for a picture of another format than RGBA.
    float opaqueDepth = -1;
};

// Pictures' own textures of one size and format kept again as the layers of one 3D texture, so
// that quads of different pictures can share a draw call in views where an atlas would change
// their pixels: a layer is as wide and high as the picture's own texture, so a pixel samples it
// at the same s and t and rounds to the same texel, and the layer is picked by a depth
// coordinate at the layer's centre, which is the same at every corner of a quad and so at every
// pixel of it.
class TextureStacks {
  public:
    struct Callbacks {
        // Makes a 3D texture of width x height x layers texels in `format` (the own textures'
        // format code) and returns its name.
        int (*createStack)(int width, int height, int layers, int format) = nullptr;
        // Fills one layer with width x height RGBA texels.
        void (*fillLayer)(int stack, int width, int height, int layer,
                          const unsigned char* rgba) = nullptr;
    };

    // Pictures of at most this many texels across and down are stacked; larger ones are few to
    // a frame and keep only their own texture.
    static constexpr int largestSide = 64;
    // A stack holds as many layers as fit in this many bytes (an atlas page's), up to
    // deepestStack and the GL's deepest 3D texture: a power of two, so a layer's centre is an
    // exact binary fraction.
    static constexpr int stackBytes = 4 << 20;
    static constexpr int deepestStack = 1024;
    static int layersFor(int width, int height, int deepest);
    // Own texture names beyond this are not stacked (a GL hands out small numbers).
    static constexpr int largestName = 1 << 20;

    // `deepest` is the GL's largest 3D texture depth.
    TextureStacks(Callbacks callbacks, int deepest) : callbacks(callbacks), deepest(deepest) {}

    // The format code of RGBA textures, the one format whose alpha a texel can give up.
    static constexpr int rgbaFormat = 5;

    // Keeps a copy of the own texture `name` (width x height RGBA texels in `format`) in a stack
    // of its size and format, when it fits one.
    void add(int name, const unsigned char* rgba, int width, int height, int format);
    // The stack place of own texture `name`, or null when it has none.
    const StackPlace* find(int name) const;
    // Every stack's texture name, for a renderer that releases them.
    std::vector<int> stackNames() const;

  private:
    struct Stack {
        int width, height, format;
        int texture;
        int layers;
        int used;
    };
    // A stack of this size and format with `layers` free layers.
    Stack* openStack(int width, int height, int format, int layers);
    float layerDepth(Stack& stack, const unsigned char* rgba);

    Callbacks callbacks;
    int deepest;
    std::vector<Stack> stacks;
    // By own texture name; texture 0 where a name has no place.
    std::vector<StackPlace> places;
    // The opaque texels of the picture under way.
    std::vector<unsigned char> opaque;
};
