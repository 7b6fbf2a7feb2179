// Frame cost of the map scene on the machine's GL (Mesa llvmpipe under Xvfb), for every map of
// the demo at zoom 1, and for the demo's start map and a 100 x 100 map with two ground layers,
// an overhead layer and 300 NPCs in every view: top-down and turned, zooms 0.5 to 4 and 1.01,
// and windows whose picture is not a power-of-two multiple of 320 x 200. Three columns: the
// per-quad reference back end (the drawing before it was batched), the player's batched back
// end, and the batched limit (the player's frame as one array from one texture, one draw call,
// no game code). Reference and player draw the same frame, built by the player's window each
// frame. Also the player's draw calls and heap allocations per frame in steady state. Needs a
// display (the run_render_bench target starts Xvfb).
//
//   render_bench [FRAMES PER ROUND] [DEMO ARCHIVE]

#include "data/rpg.hpp"
#include "frame_drawing.hpp"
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
// bind and one draw call, as if the whole frame came from the texture of its first draw call.
void drawLimit(const std::vector<BatchVertex>& vertices, const BatchState& state) {
    const GLenum target = state.stacked ? GL_TEXTURE_3D : GL_TEXTURE_2D;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glEnable(target);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, state.modulate ? GL_MODULATE : GL_REPLACE);
    glBindTexture(target, state.texture);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &vertices.data()->x);
    glColorPointer(4, GL_FLOAT, stride, &vertices.data()->red);
    glTexCoordPointer(3, GL_FLOAT, stride, &vertices.data()->s);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(target);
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

// A window large enough for every view's viewport.
constexpr int windowWidth = 1000;
constexpr int windowHeight = 700;

// The player's window on a game, and a per-quad reference back end of its own in the same GL
// context.
struct BenchWindow {
    BenchWindow(RPG* rpg) : window("GUI Test", windowWidth, windowHeight, 0, 0, rpg) {
        window.state.mode = State::MAP;
        // Frames are drawn here, not by GLUT.
        glutDisplayFunc([] {});
        glutReshapeFunc([](int, int) {});
        reference.setRPG(rpg);
    }
    GLUTWindow window;
    ReferenceOpenGL reference;
};

// A view of the map: the window whose viewport the picture fills, turned or not, the zoom.
struct View {
    const char* name;
    int windowWidth, windowHeight;
    bool turned;
    double zoom;
};

const View views[] = {
    {"", 640, 400, false, 1},           {"", 640, 400, false, 0.5},
    {"", 640, 400, false, 2},           {"", 640, 400, false, 4},
    {"", 640, 400, false, 1.01},        {" turned", 640, 400, true, 1},
    {" turned", 640, 400, true, 0.5},   {" turned", 640, 400, true, 2},
    {" turned", 640, 400, true, 4},     {" 700x500", 700, 500, false, 1},
    {" 1000x625", 1000, 625, false, 1}, {" 900x700", 900, 700, false, 1},
    {" 900x700", 900, 700, false, 0.5}, {" 900x700 turned", 900, 700, true, 1},
};

// One frame of the window's game as `out` draws it: the frame built, drawn, shown.
void drawFrame(GLUTWindow& window, GraphicsBackend& out) {
    drawFrameInto(out, window.buildFrame(), window.viewport);
    glutSwapBuffers();
}

// Times one scene: the reference, the player and the limit, in alternating rounds (so a busy
// machine weighs on all alike); prints the medians.
void measure(BenchWindow& bench, const std::string& name, const View& view, int frames,
             int rounds) {
    GLUTWindow& window = bench.window;
    glutSetWindow(window.getID());
    window.state.zoom = view.zoom;
    window.viewMode = view.turned ? 1 : 0;
    window.viewport = Projection::fitted(view.windowWidth, view.windowHeight);
    auto& player = static_cast<OpenGL&>(*window.backend);
    // Textures, atlases and the GL's own shader variants are made outside the timing.
    for (int i = 0; i < 3; ++i) {
        drawFrame(window, player);
        drawFrame(window, bench.reference);
    }

    long callsBefore = player.drawCalls;
    for (int i = 0; i < 20; ++i) {
        drawFrame(window, player);
    }
    double callsPerFrame = static_cast<double>(player.drawCalls - callsBefore) / 20;

    player.capture = true;
    player.captured.clear();
    player.capturedStates.clear();
    drawFrame(window, player);
    player.capture = false;
    const std::vector<BatchVertex> vertices = player.captured;
    const BatchState limitState =
        player.capturedStates.empty() ? BatchState{} : player.capturedStates.front();
    const std::size_t quads = vertices.size() / 6;
    for (int i = 0; i < 3; ++i) {
        drawLimit(vertices, limitState);
    }

    std::vector<double> referenceRounds;
    std::vector<double> playerRounds;
    std::vector<double> limitRounds;
    for (int round = 0; round < rounds; ++round) {
        referenceRounds.push_back(
            millisecondsPerFrame(frames, [&] { drawFrame(window, bench.reference); }));
        playerRounds.push_back(millisecondsPerFrame(frames, [&] { drawFrame(window, player); }));
        limitRounds.push_back(
            millisecondsPerFrame(frames, [&] { drawLimit(vertices, limitState); }));
    }
    // Counted once everything is warm: the GL library compiles some of its code on the
    // first frames, and that is no cost of a frame.
    long before = allocations.load();
    for (int i = 0; i < 20; ++i) {
        drawFrame(window, player);
    }
    double allocationsPerFrame = static_cast<double>(allocations.load() - before) / 20;
    double perQuad = median(referenceRounds);
    double batched = median(playerRounds);
    double limit = median(limitRounds);
    std::printf("%-36s %4.2f %6zu %7.2f %7.2f %7.2f %7.2f %6.1f %6.1f\n", name.c_str(), view.zoom,
                quads, perQuad, batched, limit, batched / limit, callsPerFrame,
                allocationsPerFrame);
}

// Puts the window's camera and party on map `m`: the start point on the start map, the
// middle elsewhere.
void onMap(GLUTWindow& window, RPG& rpg, unsigned m) {
    const Map& map = *rpg.getMap(m);
    bool start = static_cast<int>(m) == rpg.getStartMap();
    State& state = window.state;
    state.currentMap = static_cast<int>(m);
    state.initMap();
    state.cameraPosition = start ? rpg.getStartPoint()
                                 : Point2D(static_cast<short>(map.tilemap.getWidth() * 10),
                                           static_cast<short>(map.tilemap.getHeight() * 10));
    state.partyPosition = state.cameraPosition;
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
    std::printf("%-36s %4s %6s %7s %7s %7s %7s %6s %6s\n", "scene", "zoom", "quads", "perquad",
                "player", "limit", "p/limit", "calls", "allocs");
    for (unsigned m = 0; m < demo.maps.getSize(); ++m) {
        if (demo.getMap(m) && static_cast<int>(m) != demo.getStartMap()) {
            onMap(demoWindow.window, demo, m);
            measure(demoWindow, "demo map " + std::to_string(m), views[0], frames, rounds);
        }
    }
    onMap(demoWindow.window, demo, static_cast<unsigned>(demo.getStartMap()));
    for (const View& view : views) {
        measure(demoWindow, "demo start map" + std::string(view.name), view, frames, rounds);
    }
    for (const View& view : views) {
        measure(generatedWindow, "100 x 100, 300 NPCs" + std::string(view.name), view, frames,
                rounds);
    }
    std::fflush(stdout);
    std::_Exit(0);
}
