/*
 * Draws parts of a game into an RgbaImage with a SoftwareRenderer and no window. The render
 * functions share one course: look the number up, on failure put a message in the problem string
 * and return false, otherwise draw on a canvas of the exact size and move its image to the caller.
 * The output image is assigned only once drawing has succeeded, so a refused request leaves it as
 * it was. The whole map is drawn from a scene built by SceneBuilder, while the other pictures are
 * single draw calls or a loop of them.
 */
#include "game_pictures.hpp"

#include "data/rpg.hpp"
#include "engine/state.hpp"
#include "picture_marks.hpp"
#include "scene/scene_builder.hpp"
#include "software_renderer.hpp"

namespace {

// The edge of a tile and of a walkabout frame in pixels. The grid in main.cpp is drawn with the
// same 20, so the two must change together.
constexpr int tile = 20;
constexpr std::array<unsigned char, 4> opaqueBlack = {0, 0, 0, 255};
// Alpha 0, the background of tilesets and sprites; maps and backdrops start from opaque black.
constexpr std::array<unsigned char, 4> clear = {0, 0, 0, 0};

std::size_t tilesetCount(const RPG& rpg) {
    return rpg.tilesets.size();
}

// The scene of the whole map with every NPC placement at its start, whether its tags let it
// show or not.
Scene wholeMapScene(RPG& rpg, int number, const Map& map) {
    // initMap takes no arguments, so the game and the map number have to be in the state before it
    // runs. The state is new for each picture, so nothing carries over from an earlier one.
    State state;
    state.setRPG(&rpg);
    state.currentMap = number;
    state.initMap();
    SceneBuilder builder(&rpg, state, Projection{});
    builder.wholeMap(map);
    return builder.take();
}

// The tiles of the placements whose figures have show-if conditions.
std::vector<std::pair<int, int>> conditionalFigures(const Map& map) {
    std::vector<std::pair<int, int>> tiles;
    for (unsigned i = 0; i < NPCLocationList::slotCount; ++i) {
        const NPC* npc = placedNPC(map, static_cast<int>(i));
        // Tag 0 means no condition, so tags 0 and 5 list the figure and tags 0 and 0 do not.
        if (npc && (npc->getTag1() != 0 || npc->getTag2() != 0)) {
            const NPCLocation* placement = map.npcLocations.at(i);
            tiles.emplace_back(placement->x, placement->y);
        }
    }
    return tiles;
}

} // namespace

std::string whatExists(const std::string& noun, std::size_t count) {
    // Zero has to be answered first: count - 1 below is unsigned and would wrap to a huge number.
    // A count of 3 gives "0 to 2".
    if (count == 0) {
        return "the game has no " + noun;
    }
    if (count == 1) {
        return "the game has only " + noun + " 0";
    }
    return "the game has " + noun + " 0 to " + std::to_string(count - 1);
}

bool renderWholeMap(RPG& rpg, int number, RgbaImage& out, std::string* problem) {
    // The sign is tested before the cast, because -1 would become a very large unsigned map
    // number.
    Map* map = number >= 0 ? rpg.getMap(static_cast<unsigned>(number)) : nullptr;
    if (!map) {
        *problem =
            "no map " + std::to_string(number) + ": " + whatExists("maps", rpg.maps.getSize());
        return false;
    }
    const int width = map->tilemap.getWidth();
    const int height = map->tilemap.getHeight();
    if (width <= 0 || height <= 0) {
        *problem = "map " + std::to_string(number) + " has no tiles";
        return false;
    }
    // A map as large as the format allows would need terabytes: the picture stays below 1 GiB.
    constexpr long long mostPixels = mostPicturePixels;
    // The cast on the first factor makes the whole product long long. A map of 5000 x 5000 tiles
    // has 10,000,000,000 pixels, more than a 32-bit int holds.
    if (static_cast<long long>(width) * tile * height * tile > mostPixels) {
        *problem = "map " + std::to_string(number) + " is " + std::to_string(width) + " x " +
                   std::to_string(height) + " tiles: its picture would have more than " +
                   std::to_string(mostPixels) + " pixels";
        return false;
    }
    SoftwareRenderer canvas(&rpg, width * tile, height * tile, opaqueBlack);
    canvas.render(wholeMapScene(rpg, number, *map));
    out = std::move(canvas.image);
    // Marked over everything, so that a figure under a tree top is still found.
    for (const auto& [x, y] : conditionalFigures(*map)) {
        // The frame starts at the tile's corner, moved vertically by the map's foot offset: a
        // placement at 3, 5 is framed from x 60 and y 100 plus that offset.
        outlineSquare(out, x * tile, y * tile + map->getFootOffset(), tile);
    }
    return true;
}

bool renderBackdrop(RPG& rpg, int number, RgbaImage& out, std::string* problem) {
    if (!rpg.getBackdrop(number)) {
        *problem = "no backdrop " + std::to_string(number) + ": " +
                   whatExists("backdrops", rpg.backdrops.size());
        return false;
    }
    SoftwareRenderer canvas(&rpg, 320, 200, opaqueBlack);
    // After the kind come x, y, a 0, the width and the height; the numbers after those depend on
    // the kind, here just the backdrop.
    canvas.draw(Drawable::BACKDROP, 0, 0, 0, 320, 200, number);
    out = std::move(canvas.image);
    return true;
}

bool renderTileset(RPG& rpg, int number, RgbaImage& out, std::string* problem) {
    // The sign comes first because of the casts, then the null test, which must precede the look
    // at tiles. A tileset that exists but holds no tiles is refused too.
    if (number < 0 || !rpg.getMaptile(static_cast<unsigned>(number)) ||
        rpg.getMaptile(static_cast<unsigned>(number))->tiles.empty()) {
        *problem = "no tileset " + std::to_string(number) + ": " +
                   whatExists("tilesets", tilesetCount(rpg));
        return false;
    }
    constexpr int columns = 16;
    constexpr int rows = MaptileNode::tileCount / columns;
    SoftwareRenderer canvas(&rpg, columns * tile, rows * tile, clear);
    // Tiles fill the sheet row by row: tile 37 is column 5 of row 2, drawn at x 100, y 40.
    for (int t = 0; t < MaptileNode::tileCount; ++t) {
        // Blended, so that the clear pixels of a tile stay clear.
        canvas.draw(Drawable::MAPTILE, (t % columns) * tile, (t / columns) * tile, 0, tile, tile, t,
                    number, 1);
    }
    out = std::move(canvas.image);
    return true;
}

// The match is exact, including case, and kind is left untouched when no name fits.
bool spriteKindNamed(const std::string& name, SpriteKind& kind) {
    static const std::pair<const char*, SpriteKind> names[] = {
        {"walkabout", SpriteKind::WALKABOUT},
        {"enemy-small", SpriteKind::ENEMY_SMALL},
        {"enemy-medium", SpriteKind::ENEMY_MEDIUM},
        {"enemy-large", SpriteKind::ENEMY_LARGE}};
    for (const auto& [known, value] : names) {
        if (name == known) {
            kind = value;
            return true;
        }
    }
    return false;
}

bool renderSprites(RPG& rpg, SpriteKind kind, int number, int palette, RgbaImage& out,
                   std::string* problem) {
    if (kind == SpriteKind::WALKABOUT) {
        // The first frame of the first direction stands in for the whole set when testing that it
        // exists.
        if (!rpg.getWalkabout(number, 0, 0)) {
            *problem = "no walkabout sprite set " + std::to_string(number) + ": " +
                       whatExists("walkabout sprite sets", rpg.walkabouts.size());
            return false;
        }
        constexpr int frames = WalkaboutGraphics::frameCount;
        SoftwareRenderer canvas(&rpg, frames * tile, tile, clear);
        for (int f = 0; f < frames; ++f) {
            // With two frames per direction, f = 5 is direction 2 (down), frame 1, drawn at x 100.
            int direction = f / WalkaboutGraphics::framesPerDirection;
            int frame = f % WalkaboutGraphics::framesPerDirection;
            canvas.draw(Drawable::WALKABOUT, f * tile, 0, 0, tile, tile, number, palette, direction,
                        frame);
        }
        out = std::move(canvas.image);
        return true;
    }
    // Walkabouts have returned above, so the last case, 2, can only be the large enemies.
    const int size = kind == SpriteKind::ENEMY_SMALL ? 0 : kind == SpriteKind::ENEMY_MEDIUM ? 1 : 2;
    const PaletteGraphics* picture = rpg.getEnemyGraphics(number, size);
    if (!picture) {
        int count = 0;
        // Counts by asking for 0, 1, 2 and so on until one is null, which takes the numbers to run
        // without gaps.
        while (rpg.getEnemyGraphics(count, size)) {
            ++count;
        }
        *problem = "no enemy picture " + std::to_string(number) + " of that size: " +
                   whatExists("pictures of that size", static_cast<std::size_t>(count));
        return false;
    }
    // An enemy is a single picture, so the canvas takes its size rather than a multiple of the
    // tile.
    const int width = picture->getWidth();
    const int height = picture->getHeight();
    SoftwareRenderer canvas(&rpg, width, height, clear);
    canvas.draw(Drawable::ENEMY, 0, 0, 0, width, height, number, palette, size);
    out = std::move(canvas.image);
    return true;
}
