/*
 * Writes the game's pictures as source text: walkabouts and enemies as sprite characters,
 * backdrops as PNG files or character art, and the tileset with its animations. Pixels are stored
 * bottom row first while the sources start at the top, so each reader here flips the rows. A
 * missing picture is written as an empty one, so that names used elsewhere stay defined.
 * backdropsFile also puts its PNG files into tree, next to the text it returns.
 */
#include "game_writer.hpp"
#include "io/parallel_for.hpp"

#include "rgba_image.hpp"
#include "world/geometry.hpp"

// Sprite art of a picture, top row first; 0 where the picture has no pixel.
std::string GameWriter::spriteArt(const PaletteGraphics* picture, int width, int height) {
    return art(width, height, 1, [&](int x, int y) {
        // A picture of another size is drawn as all dots, because the index below is right only
        // for the asked width and height.
        if (!picture || picture->width != width || picture->height != height) {
            return '.';
        }
        return spriteChar(picture->getPixel((height - 1 - y) * width + x));
    });
}

std::string GameWriter::spritesFile() const {
    static const char* directions[] = {"up", "right", "down", "left"};
    std::string out = "# Walkabouts: eight frames of 20 x 20, '.' see-through, 1-9 and a-f the "
                      "palette entries.\n";
    for (std::size_t w = 0; w < walkabouts.size(); ++w) {
        out += "\nwalkabout " + walkabouts[w] + "\n";
        const WalkaboutGraphics* set =
            w < rpg.walkabouts.size() ? rpg.walkabouts[w].get() : nullptr;
        // Frames come in pairs by direction: frame 5 is directions[2] and 1, written as "down 1".
        for (int f = 0; f < WalkaboutGraphics::frameCount; ++f) {
            std::string frame = std::string(directions[f / 2]) + " " + number(f % 2);
            const PaletteGraphics* picture =
                set ? &set->frames[static_cast<std::size_t>(f)] : nullptr;
            int same = -1;
            // The search takes the first equal frame, which cannot itself repeat an earlier one,
            // so "same" points to a frame that is drawn in full. If frames 0, 1 and 4 are equal,
            // both 1 and 4 name "up 0".
            for (int g = 0; g < f && set; ++g) {
                if (set->frames[static_cast<std::size_t>(g)] == *picture) {
                    same = g;
                    break;
                }
            }
            // Without a set, frame 0 is drawn empty and the others refer to it; there same is
            // still -1, which the next line raises to 0.
            if (same >= 0 || (!set && f > 0)) {
                same = std::max(same, 0);
                out += frame + " same " + directions[same / 2] + " " + number(same % 2) + "\n";
                continue;
            }
            out += frame + "\n" + spriteArt(picture, 20, 20);
        }
    }
    out += "\n# Enemies: enemy NAME small|medium|large palette PALETTE and the picture.\n";
    static const char* classes[] = {"small", "medium", "large"};
    static const int sides[] = {34, 50, 80};
    for (std::size_t e = 0; e < enemies.size(); ++e) {
        const Enemy* enemy = e < rpg.enemies.size() ? rpg.enemies[e].get() : nullptr;
        // A missing enemy or a size outside 0 to 2 counts as small. The size picks the picture
        // list, the word and the side length together, so these three must stay in the same order.
        int size = enemy && enemy->size >= 0 && enemy->size <= 2 ? enemy->size : 0;
        const auto* pictures = size == 0   ? &rpg.smallEnemyGraphics
                               : size == 1 ? &rpg.mediumEnemyGraphics
                                           : &rpg.largeEnemyGraphics;
        const PaletteGraphics* picture =
            enemy && inRange(enemy->picture, *pictures)
                ? (*pictures)[static_cast<std::size_t>(enemy->picture)].get()
                : nullptr;
        out += "\nenemy " + sourceWord(enemies[e]) + " " + classes[size] + " palette " +
               palette(enemy ? enemy->palette : 0) + "\n" +
               spriteArt(picture, sides[size], sides[size]) + (enemy ? statsBlockLine(*enemy) : "");
    }
    return out;
}

std::string GameWriter::backdropPng(const Backdrop& picture) const {
    RgbaImage image(Backdrop::width, Backdrop::height);
    for (int y = 0; y < Backdrop::height; ++y) {
        for (int x = 0; x < Backdrop::width; ++x) {
            // Stored bottom row first.
            const unsigned char index = picture.pixels[static_cast<std::size_t>(
                (Backdrop::height - 1 - y) * Backdrop::width + x)];
            // An index past the palette, or a game without one, leaves the default colour.
            Color c;
            if (rpg.masterPalette && index < rpg.masterPalette->colors.size()) {
                c = rpg.masterPalette->colors[index];
            }
            // Six bits a component, spread over eight; the build takes the top six back.
            auto eight = [](short v) {
                const int six = std::clamp<int>(v, 0, 63);
                // Repeating the top two bits at the bottom lets the range reach both ends: 63
                // gives 252 + 3 = 255 and 32 gives 128 + 2 = 130, whose top six bits are 32 again.
                return static_cast<unsigned char>(six << 2 | six >> 4);
            };
            unsigned char* p = image.at(x, y);
            p[0] = eight(c.red);
            p[1] = eight(c.green);
            p[2] = eight(c.blue);
        }
    }
    std::string error;
    // The error text is not passed on; backdropsFile goes by an empty result and writes the
    // backdrop as character art instead.
    return encodePng(image, &error);
}

std::string GameWriter::backdropArt(std::size_t b) const {
    const Backdrop* picture = b < rpg.backdrops.size() ? rpg.backdrops[b].get() : nullptr;
    auto pixel = [&](int x, int y) {
        // Row 0 of the art is the last one stored, starting at pixel 199 * 320 = 63680.
        return picture ? picture->pixels[static_cast<std::size_t>((199 - y) * 320 + x)] : 0;
    };
    int scale = picture ? pictureScale(picture->pixels.data(), 320, 200, 20) : 20;
    std::string out;
    // Most of its pixels in colours without a character: whatever the art says, carried.txt
    // gives them all, so a small sketch stands for the picture here.
    if (scale < 20 && mostlyUncharted(b)) {
        out += "\n# Most colours of " + backdrops[b] +
               " have no character: a sketch of it; carried.txt gives its pixels.";
        scale = 20;
    }
    return out + "\nbackdrop " + backdrops[b] + " scale " + number(scale) + "\n" +
           art(320, 200, scale, [&](int x, int y) { return artChar(pixel(x, y)); });
}

std::string GameWriter::backdropsFile() {
    std::string out = pngPictures
                          ? "# Backdrops: 320 x 200 PNG pictures in the palette's colours.\n"
                          : "# Backdrops: 320 x 200 pictures in the colours' characters.\n";
    // Each backdrop's words or picture on its own, side by side: megabytes of pixels at times.
    std::vector<std::string> blocks(backdrops.size());
    // Sized only when PNG pictures are wanted, so each use of pngs has to test pngPictures first.
    std::vector<std::string> pngs(pngPictures ? backdrops.size() : 0);
    // Each call writes only the slots of its own index. The shared tree and the text are left to
    // the loop below, which also keeps the backdrops in order.
    forEachIndex(backdrops.size(), backdrops.size() * Backdrop::byteCount, [&](std::size_t b) {
        if (pngPictures) {
            const Backdrop* picture = b < rpg.backdrops.size() ? rpg.backdrops[b].get() : nullptr;
            pngs[b] = backdropPng(picture ? *picture : Backdrop());
            if (!pngs[b].empty()) {
                return;
            }
        }
        blocks[b] = backdropArt(b);
    });
    for (std::size_t b = 0; b < backdrops.size(); ++b) {
        if (pngPictures && !pngs[b].empty()) {
            const std::string file = "backdrops/" + backdrops[b] + ".png";
            // The path must be the same in tree and in the backdrop's line, as that line is how
            // the sources find the picture.
            tree[file] = std::move(pngs[b]);
            out += "\nbackdrop " + backdrops[b] + " png " + file + "\n";
            continue;
        }
        out += blocks[b];
    }
    return out;
}

std::string GameWriter::tilesFile() {
    const MaptileNode* node = rpg.tilesets.at(0);
    std::string out = "# The tileset: tile NAME at N and 20 rows of colour characters.\n";
    // Collected first but appended after the tiles.
    std::string animations;
    for (int k = 0; node && k < 2; ++k) {
        const TileAnimationPattern& p = node->animations[static_cast<std::size_t>(k)];
        if (p == TileAnimationPattern() || p.startTile < 0 ||
            p.startTile >= MaptileNode::tileCount) {
            continue;
        }
        animations += "animation " + number(k + 1) + " " + tileName(p.startTile);
        // Finds the last operation that is not all zero, so that the unused tail is not written.
        // Zero steps before it stay, as "reset", to keep the later ones in place.
        int last = -1;
        for (int i = 0; i < TileAnimationPattern::operationCount; ++i) {
            if (p.operations[static_cast<std::size_t>(i)] != 0 ||
                p.operands[static_cast<std::size_t>(i)] != 0) {
                last = i;
            }
        }
        static const char* names[] = {"reset", "up", "down", "next", "back", "wait"};
        for (int i = 0; i <= last; ++i) {
            int code = p.operations[static_cast<std::size_t>(i)];
            int operand = p.operands[static_cast<std::size_t>(i)];
            // The operand may go up to 1000 for "wait" and up to 159 for the four moves. A step
            // out of these ranges is written as "reset" without an operand.
            bool fits =
                code >= 1 && code <= 5 && operand >= 0 && operand <= (code == 5 ? 1000 : 159);
            animations += fits ? std::string(" ") + names[code] + " " + number(operand)
                               : std::string(" reset");
        }
        animations += "\n";
    }
    for (int t = 0; t < MaptileNode::tileCount; ++t) {
        const Maptile* tile =
            tileset0() ? &tileset0()->tiles[static_cast<std::size_t>(t)] : nullptr;
        bool blank = !tile || std::all_of(tile->pixels.begin(), tile->pixels.end(),
                                          [](auto p) { return p == 0; });
        // Blank tiles are left out unless neededTiles marks them, so the marks must be set before
        // this loop gets there.
        if (blank && !neededTiles[static_cast<std::size_t>(t)]) {
            continue;
        }
        auto pixel = [&](int x, int y) {
            // The mask keeps the colour index within 0 to 255 whatever the pixel's type.
            return tile ? tile->pixels[static_cast<std::size_t>(
                              (Maptile::size - 1 - y) * Maptile::size + x)] &
                              0xFF
                        : 0;
        };
        int scale = tile ? pictureScale(tile->pixels.data(), Maptile::size, Maptile::size, 20) : 20;
        // The walls named here are the tile's own, the ones legendWords leaves out of a map's
        // legend; both take them from tileWalls and so fit together. A scale of 1 is not written.
        out += "\ntile " + tileName(t) + " at " + number(t) +
               (scale > 1 ? " scale " + number(scale) : "") + wallWords(tileWalls(t)) + "\n" +
               art(Maptile::size, Maptile::size, scale,
                   [&](int x, int y) { return artChar(pixel(x, y)); });
    }
    if (!animations.empty()) {
        out += "\n# Tile animations: animation 1|2 START OPERATION...\n" + animations;
    }
    return out;
}
