#include "software_canvas.hpp"

#include <cstring>
#include <memory>

namespace {

struct Texture {
    std::vector<unsigned char> texels;
    int width = 0;
    int height = 0;
};

// Texture names are positions in this list plus one (0 is "no texture"). The tools make one
// picture per run, so the list lives as long as the process.
std::vector<Texture>& store() {
    static std::vector<Texture> textures;
    return textures;
}

int keepTexture(unsigned char* pixels, int width, int height, int /*format*/) {
    if (!pixels || width <= 0 || height <= 0) {
        return TextureManager::noTexture;
    }
    Texture texture;
    texture.texels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    texture.width = width;
    texture.height = height;
    store().push_back(std::move(texture));
    return static_cast<int>(store().size());
}

const Texture* findTexture(int name) {
    if (name <= 0 || static_cast<std::size_t>(name) > store().size()) {
        return nullptr;
    }
    return &store()[static_cast<std::size_t>(name) - 1];
}

// Below everything the game draws (its far plane).
constexpr int farthest = -1000;

} // namespace

SoftwareCanvas::SoftwareCanvas(RPG* rpg, int width, int height,
                               std::array<unsigned char, 4> background)
    : image(width, height, background), manager(rpg, keepTexture),
      depth(static_cast<std::size_t>(width) * height, farthest) {}

void SoftwareCanvas::draw(int name, int x, int y, int z, int width, int height, bool blend) {
    const Texture* texture = findTexture(name);
    if (!texture || width > texture->width || height > texture->height) {
        return;
    }
    // Texel row 0 is the picture's bottom row, drawn along the lower edge.
    for (int row = 0; row < height; ++row) {
        const int canvasY = y + height - 1 - row;
        if (canvasY < 0 || canvasY >= image.height) {
            continue;
        }
        for (int column = 0; column < width; ++column) {
            const int canvasX = x + column;
            if (canvasX < 0 || canvasX >= image.width) {
                continue;
            }
            const std::size_t at = static_cast<std::size_t>(canvasY) * image.width + canvasX;
            if (z < depth[at]) {
                continue;
            }
            depth[at] = z;
            const unsigned char* texel =
                &texture->texels[(static_cast<std::size_t>(row) * texture->width + column) * 4];
            if (blend && texel[3] == 0) {
                continue;
            }
            unsigned char* pixel = image.at(canvasX, canvasY);
            std::memcpy(pixel, texel, 3);
            pixel[3] = 255;
        }
    }
}
