// The batched back end against the per-quad reference it replaced: the same scenes drawn by both
// into the same GL context (Mesa on a private X server) must give the same pixels, byte for
// byte. A scene that differs saves both pictures and their difference as PNG files.

#include "data/rpg.hpp"
#include "frame_drawing.hpp"
#include "gl_screen.hpp"
#include "io/lump.hpp"
#include "reference_opengl.hpp"
#include "screen_capture.hpp"
#include "ui/renderers/opengl.hpp"
#include "ui/window.hpp"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Room for the viewport of every window size the scenes try.
constexpr int screenWidth = 1000;
constexpr int screenHeight = 700;

// GoogleTest owns the object from here on, so it must not be deleted. Being a global initializer,
// this registers the screen before the tests start, and the environment is set up ahead of the
// first one. The cast gets the real type back, so that tests can ask for ready and error.
auto* screen = static_cast<GLScreen*>(
    ::testing::AddGlobalTestEnvironment(new GLScreen("batch", screenWidth, screenHeight)));

// A window that only builds frames; its own back end is the batched one, and the reference
// draws the same frames beside it.
class SceneWindow : public Window {
  public:
    // The window's own back end is in place before openGame runs. The reference is a member that
    // only this class knows, so it has to be given the game separately. The game is held by
    // pointer and must outlive the window.
    explicit SceneWindow(RPG* game) {
        backend = std::make_unique<OpenGL>();
        openGame(game, 640, 400);
        reference = std::make_unique<ReferenceOpenGL>();
        reference->setRPG(game);
    }
    // The clock stands still, so nothing taken from it can differ from one drawing to the next.
    int getTime() override { return 0; }
    // No input or window events are handled: the tests write the window's state directly and ask
    // for frames themselves.
    void keyboard(unsigned char, int, int) override {}
    void specialKeys(int, int, int) override {}
    void reshape(int, int) override {}
    void draw() override {}
    void mouseDragged(int, int) override {}
    void mouseMoved(int, int) override {}
    void mousePressed(int, int, int, int) override {}
    void mouseScrolled(int, int, int, int) override {}

    // The frame as `out` draws it into the window's viewport: the whole screen, top row first.
    Screenshot drawWith(GraphicsBackend& out, const ::Scene& frame) {
        out.clear(); // the first frame of a back end is white, the later ones black
        drawFrameInto(out, frame, viewport);
        // Waits until the GL has finished drawing, so the pixels read next are those of the whole
        // frame.
        glFinish();
        // The cast comes first so that the product, 1000 * 700 * 3 = 2,100,000 bytes, is worked
        // out as std::size_t and not as int.
        std::vector<unsigned char> rgb(static_cast<std::size_t>(screenWidth) * screenHeight * 3);
        // Rows are packed without padding, so row y starts at exactly y * width * 3, which the
        // copy below relies on for any width.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The buffers are not swapped after drawing, so the picture is still in the back buffer.
        glReadBuffer(GL_BACK);
        // Reads the whole screen and not just the viewport, so anything a back end draws outside
        // its viewport counts as a difference too.
        glReadPixels(0, 0, screenWidth, screenHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        Screenshot shot;
        shot.width = screenWidth;
        shot.height = screenHeight;
        shot.rgb.resize(rgb.size());
        const std::size_t row = static_cast<std::size_t>(screenWidth) * 3;
        for (int y = 0; y < screenHeight; ++y) {
            // The GL hands over the bottom row first and a Screenshot starts at the top, so rows
            // are copied in reverse: row 0 of the shot comes from row 699.
            std::copy_n(&rgb[(screenHeight - 1 - y) * row], row, &shot.rgb[y * row]);
        }
        return shot;
    }
    // Builds a frame from the present state and draws it with the batched back end alone, for the
    // test that counts draw calls.
    Screenshot drawBatched() { return drawWith(*backend, buildFrame()); }

    std::unique_ptr<GraphicsBackend> reference;
};

// Both pictures and, white on a dimmed reference, where they differ.
void saveDifference(const std::string& name, const Screenshot& reference,
                    const Screenshot& batched) {
    Screenshot difference = reference;
    for (std::size_t i = 0; i + 2 < difference.rgb.size(); i += 3) {
        bool same = reference.rgb[i] == batched.rgb[i] &&
                    reference.rgb[i + 1] == batched.rgb[i + 1] &&
                    reference.rgb[i + 2] == batched.rgb[i + 2];
        for (int c = 0; c < 3; ++c) {
            // One differing channel is enough to turn the whole pixel white. Equal pixels are
            // dimmed to a quarter by integer division, so 200 becomes 50 and no dimmed value
            // exceeds 63, which keeps white easy to spot.
            difference.rgb[i + c] = same ? reference.rgb[i + c] / 4 : 255;
        }
    }
    const std::string base = std::string(SCREENSHOT_DIR) + "/batch-" + name;
    reference.savePng(base + "-reference.png");
    batched.savePng(base + "-batched.png");
    difference.savePng(base + "-difference.png");
}

// A situation to draw, not a built frame. Inside this namespace plain Scene means this type, and
// the frame type has to be written ::Scene.
struct Scene {
    std::string name;
    // Called after the window has been reset to a fresh game, so it needs to set only what differs
    // from the title in view 0. It may also override the view and the viewport, which are set
    // before it runs.
    std::function<void(SceneWindow&)> setUp;
    // The window the scene is drawn in; its picture fills the viewport the player fits into it.
    int windowWidth = 640;
    int windowHeight = 400;
};

// Draws every scene with both back ends; returns the names of the scenes that differ.
std::vector<std::string> differingScenes(SceneWindow& window, const std::vector<Scene>& scenes) {
    std::vector<std::string> differing;
    for (const Scene& scene : scenes) {
        // Each scene starts from a new game in view 0 with its own viewport, so the mode, position
        // or view of the scene before does not carry over.
        window.state.startGame(window.rpg);
        window.viewMode = 0;
        window.viewport = Projection::fitted(scene.windowWidth, scene.windowHeight);
        scene.setUp(window);
        // The frame is built once and handed to both back ends. A difference can then come only
        // from the drawing, not from two builds of the same scene.
        const ::Scene frame = window.buildFrame();
        Screenshot reference = window.drawWith(*window.reference, frame);
        Screenshot batched = window.drawWith(*window.backend, frame);
        if (reference.rgb != batched.rgb) {
            // The slow count of pixels runs only for a scene that already differs.
            int pixels = 0;
            int firstX = -1;
            int firstY = -1;
            for (int y = 0; y < screenHeight; ++y) {
                for (int x = 0; x < screenWidth; ++x) {
                    if (reference.at(x, y) != batched.at(x, y)) {
                        // Only the first differing pixel finds the count at zero, so its place is
                        // kept. The scan goes row by row from the top, which makes it the topmost
                        // one, and the leftmost in that row.
                        if (pixels++ == 0) {
                            firstX = x;
                            firstY = y;
                        }
                    }
                }
            }
            differing.push_back(scene.name + " (" + std::to_string(pixels) + " pixels, first at " +
                                std::to_string(firstX) + ", " + std::to_string(firstY) + ")");
            saveDifference(scene.name, reference, batched);
        }
    }
    return differing;
}

// Reads the demo archive afresh for each test, because scenes change the game itself: they edit
// maps, move placements and advance animations. A new fixture object per test keeps those edits
// from reaching the next test.
class BatchCompare : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no scene is drawn
        // without a working GL screen.
        ASSERT_TRUE(screen->ready) << screen->error;
        Lump lump(RPGPLAY_DEMO);
        lump.read();
        lump >> demo;
        lump.close();
        // Without maps the loops over them would add no scenes and the comparison would pass with
        // little to show for it.
        ASSERT_GT(demo.maps.getSize(), 0u) << "the demo archive " << RPGPLAY_DEMO;
        window = std::make_unique<SceneWindow>(&demo);
    }

    // Draws all the scenes before failing once, so that one run names every scene that differs.
    void expectSame(const std::vector<Scene>& scenes) {
        std::vector<std::string> differing = differingScenes(*window, scenes);
        std::string names;
        for (const std::string& name : differing) {
            names += " " + name;
        }
        EXPECT_TRUE(differing.empty())
            << differing.size() << " of " << scenes.size() << " scenes differ (pictures in "
            << SCREENSHOT_DIR << "):" << names;
    }

    // Declared before the window, which points to it: members are destroyed in reverse order, so
    // the window goes first.
    RPG demo;
    std::unique_ptr<SceneWindow> window;
};

// Enters map `number` with the camera (and the party) on pixel (x, y).
void onMap(SceneWindow& window, int number, int x, int y) {
    window.state.mode = State::MAP;
    window.state.currentMap = number;
    // currentMap has to be set before this call, and the positions are written after it so that
    // they replace whatever it puts there.
    window.state.initMap();
    window.state.cameraPosition = Point2D(static_cast<short>(x), static_cast<short>(y));
    window.state.partyPosition = window.state.cameraPosition;
}

// Advances both animation patterns of the current map's tileset `ticks` times.
void animate(SceneWindow& window, int ticks) {
    const Map* map = window.rpg->getMap(static_cast<unsigned>(window.state.currentMap));
    MaptileNode* tileset = window.rpg->getMaptile(static_cast<unsigned>(map->getTileset()));
    for (int i = 0; i < ticks; ++i) {
        // The animation state lives in the game's tileset, not in the window's state, so the ticks
        // act on the loaded game.
        tileset->animations[0].update();
        tileset->animations[1].update();
    }
}

// Gives the loaded map itself and not a copy, so what a scene writes through it changes the game
// that is drawn.
Map& currentMap(SceneWindow& window) {
    return *window.rpg->getMap(static_cast<unsigned>(window.state.currentMap));
}

std::string zoomName(double zoom) {
    // Comparing doubles with == works here because 0.5, 1 and 2 are exact in binary. Other zooms
    // get six decimals, so 4 becomes "4.000000" and 1.01 becomes "1.010000".
    return zoom == 0.5 ? "half" : zoom == 1 ? "one" : zoom == 2 ? "two" : std::to_string(zoom);
}

TEST_F(BatchCompare, TitleAndEveryMapInBothViewsAtEachZoom) {
    // The title needs no set-up, since a newly started game shows it.
    std::vector<Scene> scenes = {{"title", [](SceneWindow&) {}}};
    for (unsigned m = 0; m < demo.maps.getSize(); ++m) {
        const Map& map = *demo.getMap(m);
        // The start map from the start point, the others from their middle and from a corner.
        bool start = static_cast<int>(m) == demo.getStartMap();
        // The size is in tiles of 20 pixels, so ten times it is the middle in pixels: a map 40
        // tiles wide gives x = 400.
        int x = start ? demo.getStartPoint().x : map.tilemap.getWidth() * 10;
        int y = start ? demo.getStartPoint().y : map.tilemap.getHeight() * 10;
        for (int view = 0; view < 2; ++view) {
            for (double zoom : {0.5, 1.0, 2.0}) {
                std::string name =
                    "map" + std::to_string(m) + (view ? "-turned-" : "-") + zoomName(zoom);
                // Captures by copy, because the scene is drawn in expectSame, after the loop
                // variables are gone.
                scenes.push_back({name, [=](SceneWindow& w) {
                                      onMap(w, static_cast<int>(m), x, y);
                                      w.viewMode = view;
                                      w.state.zoom = zoom;
                                      // Varies the number of ticks from scene to scene: on map 0,
                                      // zooms 0.5, 1 and 2 give 2, 3 and 5 ticks, and each further
                                      // map adds one.
                                      animate(w, 1 + m + static_cast<int>(zoom * 2));
                                  }});
                scenes.push_back({name + "-corner", [=](SceneWindow& w) {
                                      // With the camera on the map's first pixel, the view reaches
                                      // past the edge, so what is drawn outside the map is
                                      // compared as well.
                                      onMap(w, static_cast<int>(m), 0, 0);
                                      w.viewMode = view;
                                      w.state.zoom = zoom;
                                  }});
            }
        }
    }
    expectSame(scenes);
}

TEST_F(BatchCompare, WalkingFiguresLayersAndAnimation) {
    const Point2D start = demo.getStartPoint();
    auto walking = [start](SceneWindow& w) {
        onMap(w, w.rpg->getStartMap(), start.x, start.y);
        // The walk is started and moved on by two updates, so the figure is drawn as it stands
        // then and not at rest on the start point.
        w.state.walk(1);
        w.state.updateMap();
        w.state.updateMap();
    };
    // An NPC on the party's tile and an overhead tile above both, a front tile beside them.
    auto crowded = [start](SceneWindow& w, int drawOrder) {
        onMap(w, w.rpg->getStartMap(), start.x, start.y);
        Map& map = currentMap(w);
        map.drawOrder = static_cast<short>(drawOrder);
        NPCLocation& placement = *map.npcLocations[0];
        placement.setID(0);
        // Pixels become tiles by integer division: a start at 200 gives tile 10.
        placement.setX(static_cast<short>(start.x / 20));
        placement.setY(static_cast<short>(start.y / 20));
        placement.stepsLeft = 2;
        const int cells = map.tilemap.getWidth() * map.tilemap.getHeight();
        // The index of the party's tile counted row by row. The division by 20 has to come before
        // the multiplication, as it drops the pixels within the tile: with y = 200, x = 200 and a
        // width of 40 this is 10 * 40 + 10 = 410.
        const int cell = start.y / 20 * map.tilemap.getWidth() + start.x / 20;
        // The upper layers lie one after another, each with one entry per tile, so cells + cell is
        // the party's tile in the second of them. A map with fewer than two upper layers is left
        // as it is, because the write would land past the end.
        if (map.tilemap.upperLayers.size() >= static_cast<std::size_t>(2 * cells)) {
            map.tilemap.upperLayers[static_cast<std::size_t>(cells + cell)] = 12;
        }
        // Or-ing the bit in keeps the tile's other passability flags. The tile to the right of the
        // party must exist.
        map.passability.row(start.y / 20)[start.x / 20 + 1] |= 0x80;
    };
    std::vector<Scene> scenes;
    for (int view = 0; view < 2; ++view) {
        std::string turned = view ? "-turned" : "";
        scenes.push_back({"walking" + turned, [=](SceneWindow& w) {
                              walking(w);
                              w.viewMode = view;
                          }});
        for (int order = 0; order < 2; ++order) {
            scenes.push_back(
                {"figures-order" + std::to_string(order) + turned, [=](SceneWindow& w) {
                     crowded(w, order);
                     w.viewMode = view;
                 }});
        }
        // Gives 1, 4, 7 and 10 ticks. The scene looks from six tiles to the right of the start,
        // 120 pixels.
        for (int ticks = 1; ticks <= 12; ticks += 3) {
            scenes.push_back({"animation" + std::to_string(ticks) + turned, [=](SceneWindow& w) {
                                  onMap(w, w.rpg->getStartMap(), start.x + 120, start.y);
                                  animate(w, ticks);
                                  w.viewMode = view;
                              }});
        }
    }
    // Looks from the corner so that the area outside the map is in view, where the edge mode
    // matters. This changes map 0 itself and is the last scene of the list, so no other scene here
    // is drawn with it.
    scenes.push_back({"unknown-edge-mode", [](SceneWindow& w) {
                          onMap(w, 0, 0, 0);
                          currentMap(w).edgeMode = 5;
                      }});
    expectSame(scenes);
}

TEST_F(BatchCompare, TextBoxesAndBattles) {
    std::vector<Scene> scenes;
    // Each text box is drawn over the start map in both views, with the same menu item set, so
    // that the two back ends also have to agree on a box in the turned view.
    for (unsigned t = 0; t < demo.textboxes.size(); ++t) {
        for (int view = 0; view < 2; ++view) {
            scenes.push_back(
                {"textbox" + std::to_string(t) + (view ? "-turned" : ""), [=](SceneWindow& w) {
                     onMap(w, w.rpg->getStartMap(), w.rpg->getStartPoint().x,
                           w.rpg->getStartPoint().y);
                     w.state.mode = State::TEXTBOX;
                     w.state.currentTextbox = static_cast<int>(t);
                     w.state.setMenuItem(2);
                     w.viewMode = view;
                 }});
        }
    }
    for (unsigned f = 0; f < demo.formations.size(); ++f) {
        scenes.push_back({"battle" + std::to_string(f), [=](SceneWindow& w) {
                              // The formation is loaded first and the mode set by hand afterwards,
                              // so the frame is built as a battle whatever mode loading leaves
                              // behind.
                              w.state.loadBattle(static_cast<int>(f));
                              w.state.mode = State::BATTLE;
                          }});
    }
    expectSame(scenes);
}

// The window sizes whose picture is not a whole power-of-two multiple of 320 x 200, and the
// zooms that are not 1, 2, 4...: there pictures are not drawn from the atlas.
struct View {
    int windowWidth, windowHeight;
    int viewMode;
    double zoom;

    // Also part of the file names of saved pictures, so it tells apart every field of the view:
    // 700 by 500, turned, at zoom 0.5 gives "700x500-turned-half".
    std::string name() const {
        return std::to_string(windowWidth) + "x" + std::to_string(windowHeight) +
               (viewMode ? "-turned-" : "-") + zoomName(zoom);
    }
};

// Makes 36 views: for each of the two view modes, three zooms at 640 x 400 and five at each of
// three other window sizes.
std::vector<View> everyOtherView() {
    std::vector<View> views;
    for (int viewMode = 0; viewMode < 2; ++viewMode) {
        // At 640 x 400 the zooms 0.5, 1 and 2 are left out, as the test of every map draws them
        // already.
        for (double zoom : {4.0, 1.01, 0.97}) {
            views.push_back({640, 400, viewMode, zoom});
        }
        // 1000 / 320 and 625 / 200 are both 3.125, while the other two sizes do not have the 320
        // by 200 shape at all. None of them exceeds the 1000 by 700 screen that is read back.
        for (const auto& window : {std::pair{700, 500}, {1000, 625}, {900, 700}}) {
            for (double zoom : {0.5, 1.0, 2.0, 4.0, 1.01}) {
                views.push_back({window.first, window.second, viewMode, zoom});
            }
        }
    }
    return views;
}

TEST_F(BatchCompare, EveryOtherViewZoomAndWindow) {
    const Point2D start = demo.getStartPoint();
    std::vector<Scene> scenes;
    for (const View& view : everyOtherView()) {
        // Each view is drawn twice: from the start point one update into a walk, and from the
        // corner of map 0, where the edge is in sight.
        scenes.push_back({"map-" + view.name(),
                          [=](SceneWindow& w) {
                              onMap(w, w.rpg->getStartMap(), start.x, start.y);
                              w.state.walk(1);
                              w.state.updateMap();
                              w.viewMode = view.viewMode;
                              w.state.zoom = view.zoom;
                          },
                          view.windowWidth, view.windowHeight});
        scenes.push_back({"corner-" + view.name(),
                          [=](SceneWindow& w) {
                              onMap(w, 0, 0, 0);
                              w.viewMode = view.viewMode;
                              w.state.zoom = view.zoom;
                          },
                          view.windowWidth, view.windowHeight});
    }
    // The text boxes, the title and a battle: HUD pictures at the window's scale.
    for (const auto& window : {std::pair{700, 500}, {1000, 625}, {900, 700}, {640, 399}}) {
        // 640 x 399 is in the list because it misses the double size by a single row: 399 / 200 is
        // 1.995, just short of a whole scale.
        for (int viewMode = 0; viewMode < 2; ++viewMode) {
            const std::string name = std::to_string(window.first) + "x" +
                                     std::to_string(window.second) + (viewMode ? "-turned" : "");
            scenes.push_back({"textbox-" + name,
                              [=](SceneWindow& w) {
                                  onMap(w, w.rpg->getStartMap(), start.x, start.y);
                                  w.state.mode = State::TEXTBOX;
                                  w.state.currentTextbox = 1;
                                  w.viewMode = viewMode;
                              },
                              window.first, window.second});
            scenes.push_back({"title-" + name, [=](SceneWindow& w) { w.viewMode = viewMode; },
                              window.first, window.second});
            scenes.push_back({"battle-" + name,
                              [=](SceneWindow& w) {
                                  w.state.loadBattle(0);
                                  w.state.mode = State::BATTLE;
                                  w.viewMode = viewMode;
                              },
                              window.first, window.second});
        }
    }
    expectSame(scenes);
}

// Stacks of pictures where the atlas is not used, and quads split as the GL splits them alone,
// let the map frame of every view be one draw call.
TEST_F(BatchCompare, AMapFrameIsOneDrawCallInEveryView) {
    // The cast holds because SceneWindow's constructor puts an OpenGL there. The counter drawCalls
    // is read through it.
    auto& batched = static_cast<OpenGL&>(*window->backend);
    std::vector<View> views = everyOtherView();
    for (int viewMode = 0; viewMode < 2; ++viewMode) {
        for (double zoom : {0.5, 1.0, 2.0}) {
            // Adds the six plain views that everyOtherView leaves out, for 42 in all.
            views.push_back({640, 400, viewMode, zoom});
        }
    }
    for (const View& view : views) {
        // This test does not go through differingScenes, so position, view, zoom and viewport are
        // all set here for every view.
        onMap(*window, demo.getStartMap(), demo.getStartPoint().x, demo.getStartPoint().y);
        window->viewMode = view.viewMode;
        window->state.zoom = view.zoom;
        window->viewport = Projection::fitted(view.windowWidth, view.windowHeight);
        window->drawBatched(); // the textures are made
        // The counter keeps running, so a frame's cost is the difference across one drawing. It is
        // read after the first drawing, so that calls made while textures are being prepared are
        // not counted.
        long before = batched.drawCalls;
        window->drawBatched();
        EXPECT_EQ(batched.drawCalls - before, 1) << view.name();
    }
}

} // namespace
