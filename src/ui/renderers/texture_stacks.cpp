/*
 * Copies each small picture's texels into layers of shared 3D textures and remembers, under the
 * picture's own texture name, where they lie. add() works out how many layers the picture needs,
 * has openStack() find or make a stack with that much room, fills the layers through layerDepth()
 * and records the place that find() looks up. Layers are handed out in order and not given back,
 * so adding a name again takes fresh layers and replaces its place.
 */
#include "ui/renderers/texture_stacks.hpp"

#include <cstddef>

void TextureStacks::add(int name, const unsigned char* rgba, int width, int height, int format) {
    if (name <= 0 || name >= largestName || !rgba || width <= 0 || height <= 0 ||
        width > largestSide || height > largestSide || !callbacks.createStack ||
        !callbacks.fillLayer) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    bool clearTexels = false;
    // One texel below full alpha settles it; other formats skip the loop and take a single layer.
    for (std::size_t i = 3; i < bytes && format == rgbaFormat && !clearTexels; i += 4) {
        clearTexels = rgba[i] != 255;
    }
    // Both layers are claimed from one stack, because a place holds one texture name for its two
    // depths.
    Stack* stack = openStack(width, height, format, clearTexels ? 2 : 1);
    if (!stack) {
        return;
    }
    StackPlace place{static_cast<unsigned>(stack->texture), layerDepth(*stack, rgba), -1};
    if (format == rgbaFormat) {
        place.opaqueDepth = place.depth;
    }
    if (clearTexels) {
        opaque.assign(rgba, rgba + bytes);
        for (std::size_t i = 3; i < bytes; i += 4) {
            opaque[i] = 255;
        }
        place.opaqueDepth = layerDepth(*stack, opaque.data());
    }
    if (places.size() <= static_cast<std::size_t>(name)) {
        places.resize(static_cast<std::size_t>(name) + 1);
    }
    places[static_cast<std::size_t>(name)] = place;
}

float TextureStacks::layerDepth(Stack& stack, const unsigned char* rgba) {
    const int layer = stack.used++;
    callbacks.fillLayer(stack.texture, stack.width, stack.height, layer, rgba);
    // Layer 3 of 8 gives 3.5 / 8 = 0.4375, halfway through the layer.
    return (static_cast<float>(layer) + 0.5f) / static_cast<float>(stack.layers);
}

TextureStacks::Stack* TextureStacks::openStack(int width, int height, int format, int layers) {
    for (Stack& stack : stacks) {
        if (stack.width == width && stack.height == height && stack.format == format &&
            stack.used + layers <= stack.layers) {
            return &stack;
        }
    }
    const int depth = layersFor(width, height, deepest);
    if (depth < layers) {
        return nullptr;
    }
    const int texture = callbacks.createStack(width, height, depth, format);
    if (texture <= 0) {
        return nullptr;
    }
    stacks.push_back({width, height, format, texture, depth, 0});
    // The pointer holds only until the next stack is pushed, so callers must not keep it.
    return &stacks.back();
}

int TextureStacks::layersFor(int width, int height, int deepest) {
    const long layerBytes = static_cast<long>(width) * height * 4;
    // Doubles while all three limits allow: a 64 x 64 layer takes 16384 bytes, so 256 layers fill
    // 4 MiB if the GL goes that deep.
    int layers = 1;
    while (layers * 2 <= deepestStack && layers * 2 <= deepest &&
           layerBytes * layers * 2 <= stackBytes) {
        layers *= 2;
    }
    return layers;
}

const StackPlace* TextureStacks::find(int name) const {
    if (name <= 0 || static_cast<std::size_t>(name) >= places.size()) {
        return nullptr;
    }
    const StackPlace& place = places[static_cast<std::size_t>(name)];
    // Growing the list leaves gaps for names not added; their texture 0 marks them.
    return place.texture != 0 ? &place : nullptr;
}

std::vector<int> TextureStacks::stackNames() const {
    std::vector<int> names;
    names.reserve(stacks.size());
    for (const Stack& stack : stacks) {
        names.push_back(stack.texture);
    }
    return names;
}
