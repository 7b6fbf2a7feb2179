// The frame as data: which commands can reach a pixel, when two frames give the same picture,
// and what an animated tile shows.

#include "data/rpg.hpp"
#include "engine/state.hpp"
#include "scene/scene_builder.hpp"

#include <gtest/gtest.h>

namespace {

// Each case is a 20 by 20 box placed at x, y. At x = -12 the box ends at 8, short of the view's
// left edge at 10, and still counts as reaching.
TEST(Projection, ReachesOnlyWhatCanTouchAPixel) {
    struct Case {
        Projection::View view;
        double zoom;
        int x, y;
        bool inHud;
        bool reaches;
    } cases[] = {
        {Projection::TOP_DOWN, 1.0, 100, 100, false, true},
        {Projection::TOP_DOWN, 1.0, 340, 100, false, false}, // wholly right of 10..330
        {Projection::TOP_DOWN, 1.0, -12, 100, false, true},  // just within the margin
        {Projection::TOP_DOWN, 1.0, 100, -40, false, false}, // above
        {Projection::TOP_DOWN, 2.0, 340, 100, false, true},  // 10..650 across
        {Projection::TOP_DOWN, 2.0, 340, 300, true, false},  // the HUD ignores the zoom
        // Turned: (300, -250) comes to (389, 35), outside; (300, -20) to (226, 198), inside.
        {Projection::ISOMETRIC, 1.0, 300, -250, false, false},
        {Projection::ISOMETRIC, 1.0, 300, -20, false, true},
    };
    for (const Case& c : cases) {
        Projection projection{c.view, c.zoom, {}};
        EXPECT_EQ(projection.reaches(c.x, c.y, 20, 20, c.inHud), c.reaches)
            << c.view << " " << c.zoom << " " << c.x << "," << c.y;
    }
}

TEST(Projection, MapsTheViewAsTheKeysAndTheWindowSetIt) {
    // At zoom 1.01 the view is 323 by 202, whole numbers although 320 * 1.01 is 323.2, so the
    // exact comparison of doubles holds.
    const Ortho odd = Projection{Projection::TOP_DOWN, 1.01, {}}.map();
    EXPECT_EQ(std::vector<double>({odd.left, odd.right, odd.bottom, odd.top}),
              std::vector<double>({9, 332, 211, 9}));
    const Ortho turned = Projection{Projection::ISOMETRIC, 0.5, {}}.map();
    EXPECT_EQ(std::vector<double>({turned.left, turned.right, turned.bottom, turned.nearest}),
              std::vector<double>({10, 170, 110, -320}));
    // The picture keeps its 320 to 200 shape: a width of 700 allows 437 of height, 437.5 cut down,
    // while a height of 400 allows only 640 of the 1000.
    EXPECT_EQ(Projection::fitted(700, 500), (Viewport{30, 18, 700, 437}));
    EXPECT_EQ(Projection::fitted(1000, 400), (Viewport{0, 0, 640, 400}));
    EXPECT_EQ((Projection{Projection::TOP_DOWN, 1.5, {}}.halfColumns()), 13);
}

// Fields not set here keep their defaults, so two such commands differ only in x and visible.
DrawCommand tile(int x, bool visible) {
    DrawCommand command;
    command.type = Drawable::MAPTILE;
    command.x = x;
    command.visible = visible;
    return command;
}

TEST(Scene, TheSamePictureIgnoresWhatNoPixelShows) {
    Scene shown;
    shown.commands = {tile(0, true), tile(400, false), tile(20, true)};
    Scene next = shown;
    next.commands[1].x = 500; // moved, but still out of view
    EXPECT_TRUE(next.samePicture(shown));
    // The lists now differ in length but show the same, so the comparison has to pass over
    // invisible commands instead of pairing them by index. After the erase, commands[1] is the
    // visible tile at 20.
    next.commands.erase(next.commands.begin() + 1);
    EXPECT_TRUE(next.samePicture(shown));
    next.commands[1].x = 40;
    EXPECT_FALSE(next.samePicture(shown));
    // Starting again from the shown scene leaves the notice as the only difference; the zoom below
    // is tested the same way.
    next = shown;
    next.notice = "no map";
    EXPECT_FALSE(next.samePicture(shown));
    next = shown;
    next.projection.zoom = 2;
    EXPECT_FALSE(next.samePicture(shown));
}

TEST(SceneBuilder, AnAnimatedTileShowsTheTileOfItsPattern) {
    // Declared before state, which is given its address, and so destroyed after it.
    RPG rpg;
    Map& map = *rpg.maps[0];
    map.tilemap.base.resize(1, 1);
    map.tilemap.base.row(0)[0] = 210;
    map.passability.resize(1, 1);
    MaptileNode& tileset = *rpg.tilesets[0];
    tileset.tiles.resize(MaptileNode::tileCount);
    tileset.animations[1].currentTile = 40;
    State state;
    state.setRPG(&rpg);
    state.mode = State::MAP;
    // initMap takes no argument, so the map is chosen here first.
    state.currentMap = 0;
    state.initMap();
    Scene scene = buildScene(&rpg, state, Projection{}, "");
    // An assertion, because the lines below index commands[0]; a map of one cell gives one
    // command.
    ASSERT_EQ(scene.commands.size(), 1u);
    EXPECT_EQ(scene.commands[0].index, 210) << "as the map asks for it";
    // Pattern 1 currently stands at tile 40, and 210 keeps its offset of 2 within the pattern: 40
    // + 2 = 42. The index stays 210, so the map's own value is not lost.
    EXPECT_EQ(scene.commands[0].shows, 42);
    EXPECT_TRUE(scene.commands[0].visible);
}

} // namespace
