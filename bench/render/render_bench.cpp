// Frame cost of the map scene on the machine's GL (Mesa llvmpipe under Xvfb): a 100 x 100 map
// with two ground layers, an overhead layer and 300 NPCs, drawn by the player at zoom 1 and 2,
// against a bare loop that issues the same GL calls for the same quads with no game code around
// them. Also counts heap allocations per frame in steady state. Needs a display (the
// run_render_bench target starts Xvfb).
//
//   render_bench [FRAMES PER ROUND]

#include "data/rpg.hpp"
#include "ui/glut_window.hpp"
#include "ui/graphic_arguments.hpp"
#include "ui/opengl.hpp"

#include <GL/freeglut.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr short mapSide = 100;
constexpr int npcCount = 300;

std::unique_ptr<RPG> benchGame() {
    auto rpg = std::make_unique<RPG>();
    rpg->masterPalette = std::make_unique<MasterPalette>();
    for (int i = 0; i < 256; ++i) {
        rpg->masterPalette->colors.emplace_back(i % 64, (i * 3) % 64, (i * 7) % 64);
    }
    MaptileNode& tileset = *rpg->tilesets[0];
    tileset.tiles.resize(MaptileNode::tileCount);
    for (int t = 0; t < MaptileNode::tileCount; ++t) {
        for (int i = 0; i < 400; ++i) {
            // Some clear pixels, so the layered tiles blend.
            tileset.tiles[t].pixels[i] = static_cast<unsigned char>((i % 7 == 0) ? 0 : t + i % 5);
        }
    }
    Map& map = *rpg->maps[0];
    map.tilemap.base.resize(mapSide, mapSide);
    map.passability.resize(mapSide, mapSide);
    map.zones.resize(mapSide, mapSide);
    map.tilemap.upperLayerCount = 2;
    const std::size_t cells = static_cast<std::size_t>(mapSide) * mapSide;
    map.tilemap.upperLayers.assign(2 * cells, 0);
    for (int y = 0; y < mapSide; ++y) {
        for (int x = 0; x < mapSide; ++x) {
            std::size_t cell = static_cast<std::size_t>(y) * mapSide + x;
            map.tilemap.base.row(y)[x] = static_cast<unsigned char>((x * 7 + y * 3) % 160);
            map.tilemap.upperLayers[cell] = static_cast<unsigned char>(1 + (x + y) % 150);
            map.tilemap.upperLayers[cells + cell] = static_cast<unsigned char>(1 + (x * y) % 150);
        }
    }
    for (int s = 0; s < 4; ++s) {
        auto set = std::make_unique<WalkaboutGraphics>();
        for (PaletteGraphics& frame : set->frames) {
            for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
                frame.pixels[i] = static_cast<unsigned char>((i + s) % 16);
            }
        }
        rpg->walkabouts.push_back(std::move(set));
        auto palette = std::make_unique<TuvoPalette>();
        for (int e = 0; e < 16; ++e) {
            palette->entries[e] = static_cast<unsigned char>(16 * s + e);
        }
        rpg->palettes.push_back(std::move(palette));
    }
    for (int n = 0; n < 4; ++n) {
        auto npc = std::make_unique<NPC>();
        npc->picture = static_cast<short>(n);
        npc->palette = static_cast<short>(n);
        map.npcs.push_back(std::move(npc));
    }
    for (int i = 0; i < npcCount; ++i) {
        NPCLocation& placement = *map.npcLocations[static_cast<unsigned>(i)];
        placement.setID(static_cast<short>(i % 4));
        placement.setX(static_cast<short>((i * 37) % mapSide));
        placement.setY(static_cast<short>((i * 11) % mapSide));
        placement.setDirection(static_cast<short>(i % 4));
        placement.setFrame(0);
    }
    rpg->heroes.push_back(std::make_unique<Hero>());
    rpg->general.startX = 50;
    rpg->general.startY = 50;
    return rpg;
}

// One quad as the back end would draw it.
struct Quad {
    unsigned texture;
    int x, y, z, width, height;
    bool blend;
};

// Catches the scene's draw calls, so the bare loop can issue the same quads.
class QuadRecorder : public GraphicsBackend {
  public:
    explicit QuadRecorder(TextureManager& textures) : textures(textures) {}
    void clear() override {}
    void draw(Drawable::GraphicType type, int x, int y, int z, int width, int height, int index,
              ...) override {
        va_list args;
        va_start(args, index);
        DrawArguments a = readArguments(drawArgumentCount(type), args);
        va_end(args);
        int name = 0;
        bool blend = true;
        if (type == Drawable::MAPTILE) {
            name = textures.createMaptile(index, a.first);
            blend = a.second != 0;
        } else if (type == Drawable::WALKABOUT) {
            name = textures.createWalkabout(index, a.first, a.second, a.third);
        }
        if (name != 0) {
            quads.push_back({static_cast<unsigned>(name), x, y, z, width, height, blend});
        }
    }
    void loadTextureManager() override {}
    void setViewport(int, int, int, int) override {}
    void topDown(double) override {}
    void isometric(double) override {}
    void toggleHUDOn() override {}
    void toggleHUDOff() override {}

    TextureManager& textures;
    std::vector<Quad> quads;
};

// The same GL calls per quad as the back end, with nothing else around them.
void drawBare(const std::vector<Quad>& quads) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Quad& q : quads) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_CULL_FACE);
        float sMax = static_cast<float>(static_cast<double>(q.width) / textureSpan(q.width));
        float tMax = static_cast<float>(static_cast<double>(q.height) / textureSpan(q.height));
        glPushMatrix();
        glEnable(GL_TEXTURE_2D);
        if (q.blend) {
            glEnable(GL_BLEND);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glBindTexture(GL_TEXTURE_2D, q.texture);
        glBegin(GL_QUADS);
        glTexCoord2f(0, tMax);
        glVertex3d(q.x, q.y, q.z);
        glTexCoord2f(0, 0);
        glVertex3d(q.x, q.y + q.height, q.z);
        glTexCoord2f(sMax, 0);
        glVertex3d(q.x + q.width, q.y + q.height, q.z);
        glTexCoord2f(sMax, tMax);
        glVertex3d(q.x + q.width, q.y, q.z);
        glEnd();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        glPopMatrix();
    }
    glutSwapBuffers();
}

template <class Frame> double millisecondsPerFrame(int frames, Frame frame) {
    glFinish();
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        frame();
    }
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int rounds = 7;
    static char name[] = "render_bench";
    static char* arguments[] = {name, nullptr};
    int count = 1;
    glutInit(&count, arguments);
    auto rpg = benchGame();
    GLUTWindow window("GUI Test", 640, 400, 0, 0, rpg.get());
    window.state.mode = State::MAP;
    // Frames are drawn here, not by GLUT.
    glutDisplayFunc([] {});
    for (int i = 0; i < 10; ++i) {
        glutMainLoopEvent();
    }

    std::printf(
        "%d rounds of %d frames each, 100 x 100 map, 2 ground layers, overhead layer, %d NPCs\n",
        rounds, frames, npcCount);
    for (double zoom : {1.0, 2.0}) {
        window.state.zoom = zoom;
        window.backend->topDown(zoom);
        window.draw(); // textures and caches are made outside the timing
        long before = allocations.load();
        for (int i = 0; i < 20; ++i) {
            window.draw();
        }
        double allocationsPerFrame = static_cast<double>(allocations.load() - before) / 20;

        std::unique_ptr<GraphicsBackend> real = std::move(window.backend);
        window.backend = std::make_unique<QuadRecorder>(*real->textureManager);
        window.drawScene();
        auto* recorded = static_cast<QuadRecorder*>(window.backend.get());
        std::vector<Quad> quads = recorded->quads;
        window.backend = std::move(real);
        // Rounds alternate, so a busy machine weighs on both alike; the medians are reported.
        std::vector<double> playerRounds;
        std::vector<double> bareRounds;
        for (int round = 0; round < rounds; ++round) {
            playerRounds.push_back(millisecondsPerFrame(frames, [&] { window.draw(); }));
            bareRounds.push_back(millisecondsPerFrame(frames, [&] { drawBare(quads); }));
        }
        double player = median(playerRounds);
        double bare = median(bareRounds);

        std::printf("zoom %.0f: %zu quads, player %.2f ms/frame, bare loop %.2f ms/frame, "
                    "ratio %.2f, %.1f allocations/frame\n",
                    zoom, quads.size(), player, bare, player / bare, allocationsPerFrame);
    }
    std::fflush(stdout);
    std::_Exit(0);
}
