#include "pixel_art.hpp"

PixelArt PixelArt::mirrored() const {
    PixelArt flipped = *this;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            flipped.values[static_cast<std::size_t>(y * width + x)] = at(width - 1 - x, y);
        }
    }
    return flipped;
}

ArtRows takeArtRows(SourceCursor& cursor, int width, int height, int scale,
                    const std::string& what) {
    ArtRows art{width, height, scale, cursor.here(), {}};
    std::string needs = std::to_string(height) + " pixels" +
                        (scale > 1 ? " at scale " + std::to_string(scale) : std::string()) +
                        " need";
    art.rows = cursor.takeRows(height / scale, width / scale, what, needs);
    return art;
}

PixelArt readArt(SourceCursor& cursor, int width, int height, int scale, const ArtValue& value,
                 const std::string& what) {
    return paintArt(takeArtRows(cursor, width, height, scale, what), value);
}

PixelArt paintArt(const ArtRows& source, const ArtValue& value) {
    int width = source.width;
    int height = source.height;
    int scale = source.scale;
    int columns = width / scale;
    int rowCount = height / scale;
    const SourcePlace& first = source.first;
    const std::vector<std::string>& rows = source.rows;
    PixelArt art;
    art.width = width;
    art.height = height;
    art.values.resize(static_cast<std::size_t>(width * height));
    for (int r = 0; r < rowCount; ++r) {
        SourceLine line;
        line.place = {first.file, first.line + r};
        for (int c = 0; c < columns; ++c) {
            int v = value(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], line);
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    art.values[static_cast<std::size_t>((r * scale + dy) * width + c * scale +
                                                        dx)] = v;
                }
            }
        }
    }
    return art;
}

ArtValue masterColorArt(const GameBuild& game) {
    return [&game](char c, const SourceLine& line) {
        int index = game.colorOfChar[static_cast<unsigned char>(c)];
        if (index < 0) {
            line.fail(std::string("no colour is drawn with '") + c + "'");
        }
        return index;
    };
}

int spriteArtValue(char c, const SourceLine& line) {
    if (c == '.') {
        return 0;
    }
    if (c >= '1' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    line.fail(std::string("sprite pixels are '.', 1-9 or a-f, not '") + c + "'");
}

int artScale(const SourceLine& line, std::size_t at, int size) {
    if (line.words.size() <= at || line.words[at] != "scale") {
        return 1;
    }
    int scale = line.number(at + 1, 1, size);
    if (size % scale != 0) {
        line.fail("scale " + std::to_string(scale) + " does not divide " + std::to_string(size));
    }
    return scale;
}

void toPaletteGraphics(const PixelArt& art, PaletteGraphics& picture) {
    picture = PaletteGraphics(art.width, art.height);
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            picture.pixels[static_cast<std::size_t>((art.height - 1 - y) * art.width + x)] =
                static_cast<unsigned char>(art.at(x, y));
        }
    }
}

void toMaptile(const PixelArt& art, Maptile& tile) {
    for (int y = 0; y < Maptile::size; ++y) {
        for (int x = 0; x < Maptile::size; ++x) {
            tile.pixels[static_cast<std::size_t>((Maptile::size - 1 - y) * Maptile::size + x)] =
                static_cast<unsigned char>(art.at(x, y));
        }
    }
}

void toBackdrop(const PixelArt& art, Backdrop& backdrop) {
    for (int y = 0; y < Backdrop::height; ++y) {
        for (int x = 0; x < Backdrop::width; ++x) {
            backdrop.pixels[static_cast<std::size_t>((Backdrop::height - 1 - y) * Backdrop::width +
                                                     x)] = static_cast<unsigned char>(art.at(x, y));
        }
    }
}
