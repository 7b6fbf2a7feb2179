#pragma once

// A recording back end, a texture recorder, a window with a fake clock, and small game
// databases built record by record, so the window's tick, keys and scenes run without a screen.

#include "data/rpg.hpp"
#include "support/placement_fixture.hpp"
#include "ui/graphics_backend.hpp"
#include "ui/renderers/graphic_arguments.hpp"
#include "ui/window.hpp"

#include <gtest/gtest.h>

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

namespace ui_test {

// One texture the texture manager asked for.
struct CreatedTexture {
    std::vector<unsigned char> texels;
    int width = 0;
    int height = 0;
    int format = 0;

    // Red, green, blue, alpha of texel (row, column).
    std::vector<int> texel(int row, int column) const {
        std::size_t at = (static_cast<std::size_t>(row) * width + column) * 4;
        return {texels[at], texels[at + 1], texels[at + 2], texels[at + 3]};
    }
};

// The create-texture callback of the tests: keeps every request; texture names count from 1.
struct TextureRecorder {
    static inline std::vector<CreatedTexture> created;

    static int create(unsigned char* pixels, int width, int height, int format) {
        CreatedTexture texture;
        texture.texels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
        texture.width = width;
        texture.height = height;
        texture.format = format;
        created.push_back(std::move(texture));
        return static_cast<int>(created.size());
    }
};

struct RecordedDraw {
    Drawable::GraphicType type;
    int x, y, z, width, height, index;
    DrawArguments args;
    // How many HUD projections were on when it was drawn.
    int hud;
};

// Keeps every call with its decoded arguments.
class RecordingBackend : public GraphicsBackend {
  public:
    void clear() override { events.push_back("clear"); }
    void draw(Drawable::GraphicType type, int x, int y, int z, int width, int height, int index,
              ...) override {
        va_list args;
        va_start(args, index);
        DrawArguments decoded = readArguments(drawArgumentCount(type), args);
        va_end(args);
        draws.push_back({type, x, y, z, width, height, index, decoded, hudDepth});
    }
    void loadTextureManager() override {
        textureManager = std::make_unique<TextureManager>(rpg, TextureRecorder::create);
    }
    void setViewport(int x, int y, int width, int height) override {
        viewport = {x, y, width, height};
    }
    void topDown(double zoom) override {
        isometricView = false;
        projectionZoom = zoom;
        events.push_back("topDown");
    }
    void isometric(double zoom) override {
        isometricView = true;
        projectionZoom = zoom;
        events.push_back("isometric");
    }
    void toggleHUDOn() override {
        ++hudDepth;
        deepestHud = std::max(deepestHud, hudDepth);
    }
    void toggleHUDOff() override { --hudDepth; }

    std::vector<RecordedDraw> draws;
    std::vector<std::string> events;
    std::vector<int> viewport;
    bool isometricView = false;
    double projectionZoom = 0;
    int hudDepth = 0;
    int deepestHud = 0;
};

// The game window with a clock the test sets and a recording back end.
class TestWindow : public Window {
  public:
    explicit TestWindow(RPG* game, int width = 640, int height = 400) {
        backend = std::make_unique<RecordingBackend>();
        openGame(game, width, height);
    }

    int getTime() override { return now; }
    void keyboard(unsigned char key, int, int) override { perform(commandOfCharacter(key)); }
    void specialKeys(int key, int, int) override { perform(commandOfSpecialKey(key)); }
    void reshape(int width, int height) override { fitView(width, height); }
    void draw() override {
        backend->clear();
        drawScene();
        ++frames;
    }
    void mouseDragged(int, int) override {}
    void mouseMoved(int, int) override {}
    void mousePressed(int, int, int, int) override {}
    void mouseScrolled(int, int, int, int) override {}

    RecordingBackend& out() { return static_cast<RecordingBackend&>(*backend); }
    // The draws of one fresh frame of the current scene.
    const std::vector<RecordedDraw>& frame() {
        out().draws.clear();
        drawScene();
        return out().draws;
    }

    int now = 0;
    int frames = 0;
};

// A map whose base tile at (x, y) is (x + 16 y) mod 160, so a drawn tile says its cell.
inline Map& addMap(RPG& rpg, short width, short height, int upperLayers = 2) {
    Map& map = *rpg.maps[rpg.maps.getSize()];
    map.tilemap.base.resize(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            map.tilemap.base.row(y)[x] = static_cast<unsigned char>((x + 16 * y) % 160);
        }
    }
    map.tilemap.upperLayerCount = upperLayers;
    map.tilemap.upperLayers.assign(static_cast<std::size_t>(upperLayers) * width * height, 0);
    map.passability.resize(width, height);
    map.zones.resize(width, height);
    return map;
}

inline void setUpper(Map& map, int layer, int x, int y, int value) {
    std::size_t cells = static_cast<std::size_t>(map.tilemap.getWidth()) * map.tilemap.getHeight();
    map.tilemap.upperLayers[(layer - 1) * cells + y * map.tilemap.getWidth() + x] =
        static_cast<unsigned char>(value);
}

inline NPC& addNPC(Map& map, short picture = 0, short palette = 0) {
    auto npc = std::make_unique<NPC>();
    npc->picture = picture;
    npc->palette = palette;
    map.npcs.push_back(std::move(npc));
    return *map.npcs.back();
}

// Colour i of the master palette is (i mod 64, (i / 4) mod 64, 63 - i mod 64).
inline void addMasterPalette(RPG& rpg) {
    rpg.masterPalette = std::make_unique<MasterPalette>();
    for (int i = 0; i < 256; ++i) {
        rpg.masterPalette->colors.emplace_back(i % 64, (i / 4) % 64, 63 - i % 64);
    }
}

// Tileset pixel values: tile t holds t + 1 everywhere but pixel 0, which holds 0.
inline MaptileNode& addTileset(RPG& rpg) {
    MaptileNode& tileset = *rpg.tilesets[rpg.tilesets.size()];
    tileset.tiles.resize(MaptileNode::tileCount);
    for (int t = 0; t < MaptileNode::tileCount; ++t) {
        tileset.tiles[t].pixels.fill(static_cast<unsigned char>(t + 1));
        tileset.tiles[t].pixels[0] = 0;
    }
    return tileset;
}

inline Hero& addHero(RPG& rpg, short sprite, short palette) {
    auto hero = std::make_unique<Hero>();
    hero->walkaboutSprite = sprite;
    hero->walkaboutPalette = palette;
    rpg.heroes.push_back(std::move(hero));
    return *rpg.heroes.back();
}

// A game of one map with hero 0, the start tile (5, 3) and the title backdrop 0.
inline std::unique_ptr<RPG> smallGame(short width = 40, short height = 25) {
    auto rpg = std::make_unique<RPG>();
    addMap(*rpg, width, height);
    addTileset(*rpg);
    addHero(*rpg, 0, 0);
    addMasterPalette(*rpg);
    rpg->general.startX = 5;
    rpg->general.startY = 3;
    return rpg;
}

inline std::vector<RecordedDraw> ofType(const std::vector<RecordedDraw>& draws,
                                        Drawable::GraphicType type) {
    std::vector<RecordedDraw> found;
    for (const RecordedDraw& draw : draws) {
        if (draw.type == type) {
            found.push_back(draw);
        }
    }
    return found;
}

} // namespace ui_test
