/*
 * Draws the game's scene commands into an image in memory, with a depth for each pixel. A command
 * goes through drawCommand, which asks the texture manager for a picture's name or draws a box;
 * drawTexture finds the name in the list that keep fills, and colour reaches the image through
 * plot, where clipping, depth and mixing are decided. Commands draw nothing until
 * loadTextureManager has made the manager, and clear starts a new frame without dropping textures.
 */
#include "software_renderer.hpp"

#include "pictures/color.hpp"
#include "ui/renderers/graphic_arguments.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace {

// Below everything the game draws (its far plane).
constexpr int farthest = -1000;

void colourOf(const RPG* rpg, int index, unsigned char* out) {
    const Color& color = masterColor(rpg, index);
    out[0] = static_cast<unsigned char>(widenComponent(color.red));
    out[1] = static_cast<unsigned char>(widenComponent(color.green));
    out[2] = static_cast<unsigned char>(widenComponent(color.blue));
}

} // namespace

SoftwareRenderer::SoftwareRenderer(RPG* database, int width, int height,
                                   std::array<unsigned char, 4> backgroundColour)
    : image(width, height, backgroundColour), background(backgroundColour),
      depth(static_cast<std::size_t>(width) * height, farthest) {
    setRPG(database);
}

// Image and depths are reset together: depths left from the last frame would hide anything farther
// away in the next one.
void SoftwareRenderer::clear() {
    image = RgbaImage(image.width, image.height, background);
    std::fill(depth.begin(), depth.end(), farthest);
}

void SoftwareRenderer::loadTextureManager() {
    // Names are positions in this list, so emptying it makes the old manager's names meaningless
    // and the manager is replaced with it. The callback holds this, so the renderer must stay at
    // its address while the manager is in use.
    textures.clear();
    textureManager =
        std::make_unique<TextureManager>(rpg, [this](unsigned char* pixels, int width, int height,
                                                     int) { return keep(pixels, width, height); });
}

// Copies the pixels, four bytes each, and returns the position plus one, so the first texture is 1
// and drawTexture can reject 0 and below.
int SoftwareRenderer::keep(const unsigned char* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) {
        return TextureManager::noTexture;
    }
    Texture texture;
    texture.texels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    texture.width = width;
    texture.height = height;
    textures.push_back(std::move(texture));
    return static_cast<int>(textures.size());
}

void SoftwareRenderer::render(const Scene& scene) {
    // The order matters at equal z, where the later command covers the earlier.
    for (const DrawCommand& command : scene.commands) {
        drawCommand(command);
    }
}

void SoftwareRenderer::draw(Drawable::GraphicType type, int x, int y, int z, int width, int height,
                            int index, ...) {
    va_list args;
    va_start(args, index);
    // The type alone decides how many further arguments are read, so a caller must pass at least
    // that many after index.
    DrawArguments a = readArguments(drawArgumentCount(type), args);
    va_end(args);
    drawCommand({type, x, y, z, width, height, index, a.first, a.second, a.third});
}

// The meaning of first, second and third depends on the type: a CHARACTER takes its colour from
// first and an outline from a nonzero second, while a MAPTILE with second 0 paints its clear
// texels too.
void SoftwareRenderer::drawCommand(const DrawCommand& c) {
    if (!textureManager) {
        return;
    }
    TextureManager& t = *textureManager;
    switch (c.type) {
    case Drawable::WALKABOUT:
        drawTexture(t.createWalkabout(c.index, c.first, c.second, c.third), c.x, c.y, c.z, c.width,
                    c.height, true);
        return;
    case Drawable::ENEMY:
        drawTexture(t.createEnemy(c.index, c.first, c.second), c.x, c.y, c.z, c.width, c.height,
                    true);
        return;
    case Drawable::MAPTILE:
        drawTexture(t.createMaptile(c.index, c.first), c.x, c.y, c.z, c.width, c.height,
                    c.second != 0);
        return;
    case Drawable::BACKDROP:
        drawTexture(t.createBackdrop(c.index), c.x, c.y, c.z, c.width, c.height, true);
        return;
    case Drawable::CHARACTER: {
        unsigned char colour[3];
        colourOf(rpg, c.first, colour);
        if (c.second != 0) {
            // The black glyph and its outline a pixel larger on every side, the glyph on top.
            drawTexture(t.createCharacter(c.index, true), c.x - 1, c.y - 1, c.z, c.width + 2,
                        c.height + 2, true);
        }
        // Drawn at the outline's z, so it wins by coming later; its clear texels add no colour and
        // leave the outline showing.
        drawTexture(t.createCharacter(c.index, false), c.x, c.y, c.z, c.width, c.height, true,
                    colour);
        return;
    }
    case Drawable::BOX:
        drawBox(c);
        return;
    case Drawable::RESERVED:
        return;
    }
}

void SoftwareRenderer::plot(int x, int y, int z, const unsigned char* rgb, int alpha) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return;
    }
    const std::size_t at = static_cast<std::size_t>(y) * image.width + x;
    // A larger z is nearer, and an equal one passes.
    if (z < depth[at]) {
        return;
    }
    depth[at] = z;
    if (alpha == 0) {
        return;
    }
    unsigned char* pixel = image.at(x, y);
    for (int i = 0; i < 3; ++i) {
        // For alpha 128, 200 over 100 gives (25600 + 12700) / 255, rounded down to 150.
        pixel[i] = static_cast<unsigned char>((rgb[i] * alpha + pixel[i] * (255 - alpha)) / 255);
    }
    pixel[3] = 255;
}

// A tint replaces the colour of the texels, leaving only their alpha to shape the picture.
void SoftwareRenderer::drawTexture(int name, int x, int y, int z, int width, int height, bool blend,
                                   const unsigned char* tint) {
    if (name <= 0 || static_cast<std::size_t>(name) > textures.size()) {
        return;
    }
    const Texture& texture = textures[static_cast<std::size_t>(name) - 1];
    // A smaller size draws the texture's lower left part; a larger one would read past its texels,
    // so nothing is drawn.
    if (width > texture.width || height > texture.height) {
        return;
    }
    // Texel row 0 is the picture's bottom row, drawn along the lower edge.
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned char* texel =
                &texture.texels[(static_cast<std::size_t>(row) * texture.width + column) * 4];
            // A clear texel still takes the depth: it hides what lies behind without a colour.
            const int alpha = !blend ? 255 : texel[3] == 0 ? 0 : 255;
            plot(x + column, y + height - 1 - row, z, tint ? tint : texel, alpha);
        }
    }
}

void SoftwareRenderer::drawBox(const DrawCommand& box) {
    unsigned char fill[3];
    unsigned char border[3];
    colourOf(rpg, box.first, fill);
    colourOf(rpg, box.second, border);
    // A nonzero index lets the fill show about half of what was drawn before it; the border is
    // solid either way.
    const int alpha = box.index != 0 ? 128 : 255;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            plot(x, y, box.z, fill, alpha);
        }
    }
    // The 2 pixel border line runs along the box's edges, a pixel on either side of them.
    for (int y = box.y - 1; y <= box.y + box.height; ++y) {
        // Plotted after the fill at the same z, so the border covers the fill's outermost pixels.
        // A box with x 10 and width 20 gets its side lines in columns 9 and 10, and 29 and 30.
        for (int x = box.x - 1; x <= box.x + box.width; ++x) {
            const bool edge = x <= box.x || x >= box.x + box.width - 1 || y <= box.y ||
                              y >= box.y + box.height - 1;
            if (edge) {
                plot(x, y, box.z, border, 255);
            }
        }
    }
}
