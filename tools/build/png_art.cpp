/*
 * Turns a PNG held in memory into one palette index a pixel. libpng first reads the header, so
 * that the size is checked before the pixels are allocated and decoded; then each pixel's colour
 * is matched with the palette through a small cache. Each failure goes through place.fail(), which
 * throws, so no partly filled picture is returned.
 */
#include "png_art.hpp"

#include "io/file_read.hpp"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// The first defined palette entry with the same 6-bit colour, or -1.
int paletteIndexOf(const GameBuild& game, int red, int green, int blue) {
    for (int i = 0; i < MasterPalette::colorCount; ++i) {
        const Color& c = game.rpg.masterPalette->colors[static_cast<std::size_t>(i)];
        // PNG components have 8 bits and lose their low two here: 252 to 255 all match 63. An
        // undefined entry is passed over even when its colour is equal.
        if (game.colorDefined[static_cast<std::size_t>(i)] && c.red == red >> 2 &&
            c.green == green >> 2 && c.blue == blue >> 2) {
            return i;
        }
    }
    return -1;
}

} // namespace

PixelArt readPngArt(const std::filesystem::path& path, const GameBuild& game, int width, int height,
                    const SourcePlace& place) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::string shown = path.filename().string();
    SourceRead read = game.files->read(path, pictureFileLimit);
    if (!read.text) {
        place.fail(shown + " " + read.problem);
    }
    const std::shared_ptr<const std::string>& bytes = read.text;
    if (!png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) {
        place.fail(shown + ": not a readable PNG picture (" + image.message + ")");
    }
    if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) {
        int w = static_cast<int>(image.width);
        int h = static_cast<int>(image.height);
        // Freed before fail(), whose exception would skip any later clean-up.
        png_image_free(&image);
        place.fail(shown + " is " + std::to_string(w) + " x " + std::to_string(h) +
                   " pixels, expected " + std::to_string(width) + " x " + std::to_string(height));
    }
    // Asks libpng for four bytes a pixel whatever the file holds; the `* 4` in the pixel offset
    // below relies on it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        place.fail(shown + ": cannot be decoded (" + why + ")");
    }
    PixelArt art;
    art.width = width;
    art.height = height;
    art.values.resize(static_cast<std::size_t>(width * height));
    // A picture has few colours: each looked up in the palette once.
    std::unordered_map<std::uint32_t, int> indexOf;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
            const std::uint32_t rgb = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
            // Alpha is not part of the key, so one colour at several opacities shares an entry.
            // The 0 is only a placeholder for a new colour, and a failed lookup is kept as -1.
            auto [known, added] = indexOf.try_emplace(rgb, 0);
            if (added) {
                known->second = paletteIndexOf(game, p[0], p[1], p[2]);
            }
            // Alpha 127 gives index 0 and 128 gives the colour's own. The test comes first, so a
            // see-through pixel may have a colour that the palette lacks.
            int index = p[3] < 128 ? 0 : known->second;
            if (index < 0) {
                // Room for '#', six hex digits and the closing zero.
                char colour[8];
                std::snprintf(colour, sizeof colour, "#%02x%02x%02x", p[0], p[1], p[2]);
                place.fail(shown + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") has colour " + colour + ", which is not in the palette");
            }
            art.values[static_cast<std::size_t>(y * width + x)] = static_cast<unsigned char>(index);
        }
    }
    return art;
}
