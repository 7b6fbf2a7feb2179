#include "game_pictures.hpp"

#include "data/rpg.hpp"
#include "engine/state.hpp"
#include "picture_marks.hpp"
#include "software_canvas.hpp"
#include "ui/script_words.hpp"

namespace {

constexpr int tile = 20;
constexpr std::array<unsigned char, 4> opaqueBlack = {0, 0, 0, 255};
constexpr std::array<unsigned char, 4> clear = {0, 0, 0, 0};

// The depths the map scene draws at, so the layers and the figures overlap as in the window.
constexpr int groundDepth = -100;
constexpr int frontGroundDepth = -10;
constexpr int middleDepth = -90;
constexpr int overheadDepth = -10;
constexpr int wallInFront = 0x80;

std::size_t tilesetCount(const RPG& rpg) {
    return rpg.tilesets.size();
}

void drawLayers(SoftwareCanvas& canvas, const Map& map) {
    const int tileset = map.getTileset();
    TextureManager& textures = canvas.textures();
    for (int y = 0; y < map.tilemap.getHeight(); ++y) {
        for (int x = 0; x < map.tilemap.getWidth(); ++x) {
            int depth =
                (map.passability.getTile(x, y) & wallInFront) ? frontGroundDepth : groundDepth;
            canvas.draw(textures.createMaptile(map.tilemap.getTile(x, y, 0), tileset), x * tile,
                        y * tile, depth, tile, tile, false);
            int middle = map.tilemap.getTile(x, y, 1);
            if (middle > 0) {
                canvas.draw(textures.createMaptile(middle, tileset), x * tile, y * tile,
                            middleDepth, tile, tile, true);
            }
        }
    }
}

void drawOverhead(SoftwareCanvas& canvas, const Map& map) {
    const int tileset = map.getTileset();
    for (int y = 0; y < map.tilemap.getHeight(); ++y) {
        for (int x = 0; x < map.tilemap.getWidth(); ++x) {
            int overhead = map.tilemap.getTile(x, y, 2);
            if (overhead > 0) {
                canvas.draw(canvas.textures().createMaptile(overhead, tileset), x * tile, y * tile,
                            overheadDepth, tile, tile, true);
            }
        }
    }
}

// Every NPC placement at its start, whether its tags let it show or not; the tiles of those
// with show-if conditions go to `conditional`.
void drawNPCs(SoftwareCanvas& canvas, RPG& rpg, int number, Map& map,
              std::vector<std::pair<int, int>>& conditional) {
    State state;
    state.setRPG(&rpg);
    state.currentMap = number;
    state.initMap();
    const int depth = -20 * map.getDrawOrder() - 40;
    for (unsigned i = 0; i < NPCLocationList::slotCount; ++i) {
        const NPC* npc = placedNPC(map, static_cast<int>(i));
        if (!npc) {
            continue;
        }
        const NPCLocation* placement = map.npcLocations.at(i);
        if (npc->getTag1() != 0 || npc->getTag2() != 0) {
            conditional.emplace_back(placement->x, placement->y);
        }
        canvas.draw(canvas.textures().createWalkabout(npc->getPicture(), npc->getPalette(),
                                                      placement->direction, placement->frame),
                    placement->x * tile, placement->y * tile + map.getFootOffset(), depth, tile,
                    tile, true);
    }
}

} // namespace

std::string whatExists(const std::string& noun, std::size_t count) {
    if (count == 0) {
        return "the game has no " + noun;
    }
    if (count == 1) {
        return "the game has only " + noun + " 0";
    }
    return "the game has " + noun + " 0 to " + std::to_string(count - 1);
}

bool renderWholeMap(RPG& rpg, int number, RgbaImage& out, std::string* problem) {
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
    if (static_cast<long long>(width) * tile * height * tile > mostPixels) {
        *problem = "map " + std::to_string(number) + " is " + std::to_string(width) + " x " +
                   std::to_string(height) + " tiles: its picture would have more than " +
                   std::to_string(mostPixels) + " pixels";
        return false;
    }
    SoftwareCanvas canvas(&rpg, width * tile, height * tile, opaqueBlack);
    drawLayers(canvas, *map);
    std::vector<std::pair<int, int>> conditional;
    drawNPCs(canvas, rpg, number, *map, conditional);
    drawOverhead(canvas, *map);
    out = std::move(canvas.image);
    // Marked over everything, so that a figure under a tree top is still found.
    for (const auto& [x, y] : conditional) {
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
    SoftwareCanvas canvas(&rpg, 320, 200, opaqueBlack);
    canvas.draw(canvas.textures().createBackdrop(number), 0, 0, 0, 320, 200, false);
    out = std::move(canvas.image);
    return true;
}

bool renderTileset(RPG& rpg, int number, RgbaImage& out, std::string* problem) {
    if (number < 0 || !rpg.getMaptile(static_cast<unsigned>(number)) ||
        rpg.getMaptile(static_cast<unsigned>(number))->tiles.empty()) {
        *problem = "no tileset " + std::to_string(number) + ": " +
                   whatExists("tilesets", tilesetCount(rpg));
        return false;
    }
    constexpr int columns = 16;
    constexpr int rows = MaptileNode::tileCount / columns;
    SoftwareCanvas canvas(&rpg, columns * tile, rows * tile, clear);
    for (int t = 0; t < MaptileNode::tileCount; ++t) {
        canvas.draw(canvas.textures().createMaptile(t, number), (t % columns) * tile,
                    (t / columns) * tile, 0, tile, tile, true);
    }
    out = std::move(canvas.image);
    return true;
}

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
        if (!rpg.getWalkabout(number, 0, 0)) {
            *problem = "no walkabout sprite set " + std::to_string(number) + ": " +
                       whatExists("walkabout sprite sets", rpg.walkabouts.size());
            return false;
        }
        constexpr int frames = WalkaboutGraphics::frameCount;
        SoftwareCanvas canvas(&rpg, frames * tile, tile, clear);
        for (int f = 0; f < frames; ++f) {
            int direction = f / WalkaboutGraphics::framesPerDirection;
            int frame = f % WalkaboutGraphics::framesPerDirection;
            canvas.draw(canvas.textures().createWalkabout(number, palette, direction, frame),
                        f * tile, 0, 0, tile, tile, true);
        }
        out = std::move(canvas.image);
        return true;
    }
    const int size = kind == SpriteKind::ENEMY_SMALL ? 0 : kind == SpriteKind::ENEMY_MEDIUM ? 1 : 2;
    const PaletteGraphics* picture = rpg.getEnemyGraphics(number, size);
    if (!picture) {
        int count = 0;
        while (rpg.getEnemyGraphics(count, size)) {
            ++count;
        }
        *problem = "no enemy picture " + std::to_string(number) + " of that size: " +
                   whatExists("pictures of that size", static_cast<std::size_t>(count));
        return false;
    }
    const int width = picture->getWidth();
    const int height = picture->getHeight();
    SoftwareCanvas canvas(&rpg, width, height, clear);
    canvas.draw(canvas.textures().createEnemy(number, palette, size), 0, 0, 0, width, height, true);
    out = std::move(canvas.image);
    return true;
}
