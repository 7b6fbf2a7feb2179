// Frame cost of the map scene on the machine's GL (Mesa llvmpipe under Xvfb), for every map of
// the demo and for a 100 x 100 map with two ground layers, an overhead layer and 300 NPCs, at
// zoom 1 and 0.5. Three columns: the per-quad reference back end (the drawing before it was
// batched), the player's batched back end, and the batched limit (the player's frame as one
// array from one atlas page, one draw call, no game code). Also the player's draw calls and heap
// allocations per frame in steady state. Needs a display (the run_render_bench target starts
// Xvfb).
//
//   render_bench [FRAMES PER ROUND] [DEMO ARCHIVE]

#include "data/rpg.hpp"
#include "io/lump.hpp"
#include "reference_opengl.hpp"
#include "ui/glut_window.hpp"
#include "ui/renderers/opengl.hpp"

#include <GL/freeglut.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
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

// The batched limit: every vertex of the player's frame in one array, drawn with one texture
// bind and one draw call, as if the whole frame came from one atlas page.
void drawLimit(const std::vector<BatchVertex>& vertices, unsigned texture) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &vertices.data()->x);
    glColorPointer(4, GL_FLOAT, stride, &vertices.data()->red);
    glTexCoordPointer(2, GL_FLOAT, stride, &vertices.data()->s);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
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

// The player's window on a game, with the per-quad reference back end beside its own.
struct BenchWindow {
    BenchWindow(RPG* rpg) : window("GUI Test", 640, 400, 0, 0, rpg) {
        window.state.mode = State::MAP;
        // Frames are drawn here, not by GLUT.
        glutDisplayFunc([] {});
        reference = std::make_unique<ReferenceOpenGL>();
        reference->setRPG(rpg);
        reference->setViewport(0, 0, 640, 400);
    }
    GLUTWindow window;
    std::unique_ptr<GraphicsBackend> reference;
};

// Times one scene: the reference, the player and the limit, in alternating rounds (so a busy
// machine weighs on all alike); prints the medians. In the turned view the player draws quad by
// quad, and there is no atlas limit to compare with.
void measure(BenchWindow& bench, const char* name, double zoom, bool turned, int frames,
             int rounds) {
    GLUTWindow& window = bench.window;
    glutSetWindow(window.getID());
    window.state.zoom = zoom;
    for (GraphicsBackend* out : {window.backend.get(), bench.reference.get()}) {
        if (turned) {
            out->isometric(zoom);
        } else {
            out->topDown(zoom);
        }
    }
    auto& player = static_cast<OpenGL&>(*window.backend);
    // Textures, atlases and the GL's own shader variants are made outside the timing.
    for (int i = 0; i < 3; ++i) {
        window.draw();
        std::swap(window.backend, bench.reference);
        window.draw();
        std::swap(window.backend, bench.reference);
    }

    long callsBefore = player.drawCalls;
    for (int i = 0; i < 20; ++i) {
        window.draw();
    }
    double callsPerFrame = static_cast<double>(player.drawCalls - callsBefore) / 20;

    player.capture = true;
    player.captured.clear();
    window.draw();
    player.capture = false;
    std::vector<BatchVertex> vertices = player.captured;
    unsigned page = static_cast<unsigned>(window.backend->textureManager->atlasPage(0));
    const std::size_t quads = vertices.size() / (turned ? 4 : 6);
    for (int i = 0; i < 3 && !turned; ++i) {
        drawLimit(vertices, page);
    }

    std::vector<double> referenceRounds;
    std::vector<double> playerRounds;
    std::vector<double> limitRounds;
    for (int round = 0; round < rounds; ++round) {
        std::swap(window.backend, bench.reference);
        referenceRounds.push_back(millisecondsPerFrame(frames, [&] { window.draw(); }));
        std::swap(window.backend, bench.reference);
        playerRounds.push_back(millisecondsPerFrame(frames, [&] { window.draw(); }));
        if (!turned) {
            limitRounds.push_back(millisecondsPerFrame(frames, [&] { drawLimit(vertices, page); }));
        }
    }
    // Counted once everything is warm: the GL library compiles some of its code on the first
    // frames, and that is no cost of a frame.
    long before = allocations.load();
    for (int i = 0; i < 20; ++i) {
        window.draw();
    }
    double allocationsPerFrame = static_cast<double>(allocations.load() - before) / 20;
    double perQuad = median(referenceRounds);
    double batched = median(playerRounds);
    if (turned) {
        std::printf("%-22s %4.1f %6zu %7.2f %7.2f %7s %7s %6.1f %6.1f\n", name, zoom, quads,
                    perQuad, batched, "-", "-", callsPerFrame, allocationsPerFrame);
        return;
    }
    double limit = median(limitRounds);
    std::printf("%-22s %4.1f %6zu %7.2f %7.2f %7.2f %7.2f %6.1f %6.1f\n", name, zoom, quads,
                perQuad, batched, limit, batched / limit, callsPerFrame, allocationsPerFrame);
}

} // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const char* demoPath = argc > 2 ? argv[2] : RPGPLAY_DEMO;
    const int rounds = 7;
    static char name[] = "render_bench";
    static char* arguments[] = {name, nullptr};
    int count = 1;
    glutInit(&count, arguments);

    RPG demo;
    Lump lump(demoPath);
    lump.read();
    lump >> demo;
    lump.close();
    auto generated = benchGame();
    BenchWindow demoWindow(&demo);
    BenchWindow generatedWindow(generated.get());
    for (int i = 0; i < 10; ++i) {
        glutMainLoopEvent();
    }

    std::printf("%d rounds of %d frames each; milliseconds per frame (medians)\n", rounds, frames);
    std::printf("%-22s %4s %6s %7s %7s %7s %7s %6s %6s\n", "scene", "zoom", "quads", "perquad",
                "player", "limit", "p/limit", "calls", "allocs");
    for (unsigned m = 0; m < demo.maps.getSize(); ++m) {
        if (!demo.getMap(m)) {
            continue;
        }
        const Map& map = *demo.getMap(m);
        bool start = static_cast<int>(m) == demo.getStartMap();
        State& state = demoWindow.window.state;
        state.currentMap = static_cast<int>(m);
        state.initMap();
        state.cameraPosition = start ? demo.getStartPoint()
                                     : Point2D(static_cast<short>(map.tilemap.getWidth() * 10),
                                               static_cast<short>(map.tilemap.getHeight() * 10));
        state.partyPosition = state.cameraPosition;
        std::string label = "demo map " + std::to_string(m);
        for (double zoom : {1.0, 0.5}) {
            measure(demoWindow, label.c_str(), zoom, false, frames, rounds);
        }
        measure(demoWindow, (label + " turned").c_str(), 1.0, true, frames, rounds);
    }
    for (double zoom : {1.0, 0.5}) {
        measure(generatedWindow, "100 x 100, 300 NPCs", zoom, false, frames, rounds);
    }
    std::fflush(stdout);
    std::_Exit(0);
}
