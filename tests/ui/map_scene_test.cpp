/*
 * Draws frames of the map scene into a recorder and checks which tiles and sprites appear, where
 * and at what depth. A test sets the camera and the map's data, takes a frame and looks up draws
 * by type, depth or position. The camera's point is drawn at (160, 100) and cells are 20 apart, so
 * a column appears at x = 160 + 20 * column - camera x. Larger depths are nearer: the ground is at
 * -100, the middle layer at -90, the party at -50 and the overhead layer at -10.
 */
#include "ui/renderers/texture_manager.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ui_test;

namespace {

// The base tile that smallGame puts at a cell, 16 to a row: cell (6, 3) holds 6 + 48 = 54. From
// row 10 on the numbers start again at 0.
int baseTileOf(int x, int y) {
    return (x + 16 * y) % 160;
}

class MapSceneTest : public ::testing::Test {
  protected:
    MapSceneTest() : rpg(smallGame()), window(rpg.get()) { window.state.mode = State::MAP; }

    Map& map() { return *rpg->maps.at(0); }
    void lookAt(short x, short y) {
        window.state.cameraPosition = Point2D(x, y);
        window.state.partyPosition = Point2D(x, y);
    }
    std::vector<RecordedDraw> drawsAt(int z) {
        std::vector<RecordedDraw> found;
        for (const RecordedDraw& d : window.frame()) {
            if (d.z == z) {
                found.push_back(d);
            }
        }
        return found;
    }
    // The pointer leads into draws, so the vector has to outlive it and stay unchanged. Where
    // several draws match, the first one drawn is returned.
    const RecordedDraw* tileAt(const std::vector<RecordedDraw>& draws, int x, int y, int z) {
        auto it = std::find_if(draws.begin(), draws.end(), [&](const RecordedDraw& d) {
            return d.type == Drawable::MAPTILE && d.x == x && d.y == y && d.z == z;
        });
        return it == draws.end() ? nullptr : &*it;
    }

    std::unique_ptr<RPG> rpg;
    TestWindow window;
};

TEST_F(MapSceneTest, TheCameraPicksTheCentreTileAndTheScroll) {
    // Column 6 starts at map x 120, so a camera at 115 draws it at 160 + 5. Column 5 starts at
    // 100, so a camera at 110 draws it at 160 - 10.
    struct Case {
        short cameraX;
        int drawnX; // where the party's column is drawn
        int column; // the map column drawn there
    } cases[] = {{100, 160, 5}, {115, 160 + 5, 6}, {110, 160 - 10, 5}};
    for (const Case& c : cases) {
        lookAt(c.cameraX, 60);
        const auto& draws = window.frame();
        const RecordedDraw* tile = tileAt(draws, c.drawnX, 100, -100);
        ASSERT_NE(tile, nullptr) << c.cameraX;
        EXPECT_EQ(tile->index, baseTileOf(c.column, 3)) << c.cameraX;
        EXPECT_EQ(tile->args.first, 0) << "tileset";
        EXPECT_EQ(tile->args.second, 0) << "base tiles are opaque";
        EXPECT_EQ(tile->width, 20);
        auto party = ofType(draws, Drawable::WALKABOUT);
        ASSERT_EQ(party.size(), 1u);
        EXPECT_EQ(party[0].x, 160);
        EXPECT_EQ(party[0].y, 100);
        EXPECT_EQ(party[0].z, -50);
    }
}

TEST_F(MapSceneTest, TheGridCoversTheViewAndOneCellMoreAtZoomOneAndTwo) {
    lookAt(400, 240);
    // Nine columns and six rows on either side of the centre cell make 2 * 9 + 1 = 19 and 2 * 6 +
    // 1 = 13; zoom 2 makes it 17 and 11. The camera's cell (20, 12) keeps both grids inside the
    // map.
    EXPECT_EQ(drawsAt(-100).size(), 19u * 13u);
    window.state.zoom = 2;
    EXPECT_EQ(drawsAt(-100).size(), 35u * 23u);
}

TEST_F(MapSceneTest, LayersDrawAtTheirDepthsAndOnlyAboveZero) {
    lookAt(100, 60);
    map().tilemap.base.row(3)[5] = 0;
    map().passability.row(3)[6] = 0x8F;
    setUpper(map(), 1, 5, 3, 7);
    setUpper(map(), 2, 6, 3, 9);
    map().footOffset = -4;
    const auto& draws = window.frame();
    const RecordedDraw* base = tileAt(draws, 160, 100, -100);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->index, 0) << "a base value of 0 draws tile 0";
    ASSERT_NE(tileAt(draws, 180, 100, -10), nullptr) << "bit 0x80 brings the base tile forward";
    // Two tiles lie at this place and depth, and the base tile is found because it is drawn before
    // the overhead one.
    EXPECT_EQ(tileAt(draws, 180, 100, -10)->index, baseTileOf(6, 3));
    const RecordedDraw* middle = tileAt(draws, 160, 100, -90);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->index, 7);
    EXPECT_EQ(middle->args.second, 1);
    const RecordedDraw* overhead = tileAt(draws, 180, 100, -10 /* also the overhead depth */);
    EXPECT_NE(overhead, nullptr);
    auto layered = std::count_if(draws.begin(), draws.end(), [](const RecordedDraw& d) {
        return d.type == Drawable::MAPTILE && d.args.second == 1;
    });
    EXPECT_EQ(layered, 2) << "upper layers with 0 draw nothing";
    EXPECT_EQ(ofType(draws, Drawable::WALKABOUT).at(0).y, 96) << "foot offset";
}

TEST_F(MapSceneTest, EdgeModeZeroLeavesTheOutsideClear) {
    lookAt(0, 0);
    auto ground = drawsAt(-100);
    ASSERT_FALSE(ground.empty());
    int left = std::min_element(ground.begin(), ground.end(), [](auto& a, auto& b) {
                   return a.x < b.x;
               })->x;
    int top = std::min_element(ground.begin(), ground.end(), [](auto& a, auto& b) {
                  return a.y < b.y;
              })->y;
    EXPECT_EQ(left, 160);
    EXPECT_EQ(top, 100);
    // The centre cell is the map's corner, so of 9 + 1 + 9 columns only 10 lie inside, and of 6 +
    // 1 + 6 rows only 7.
    EXPECT_EQ(ground.size(), 10u * 7u);
}

TEST_F(MapSceneTest, EdgeModeOneWrapsTheMapRound) {
    rpg = smallGame(5, 4);
    // A window of its own, since the fixture's one was built on the game just replaced.
    TestWindow small(rpg.get());
    small.state.mode = State::MAP;
    rpg->maps.at(0)->edgeMode = 1;
    small.state.cameraPosition = Point2D(0, 0);
    auto ground = ofType(small.frame(), Drawable::MAPTILE);
    EXPECT_EQ(ground.size(), 19u * 13u);
    for (const RecordedDraw& d : ground) {
        EXPECT_LT(d.index % 16, 5);
        EXPECT_LT(d.index / 16, 4);
    }
}

TEST_F(MapSceneTest, EdgeModeTwoFillsTheOutsideWithTheDefaultTile) {
    lookAt(0, 0);
    map().edgeMode = 2;
    map().defaultTile = 77;
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 40; ++x) {
            setUpper(map(), 2, x, y, 9);
        }
    }
    auto ground = drawsAt(-100);
    EXPECT_EQ(ground.size(), 19u * 13u);
    auto outside = std::count_if(ground.begin(), ground.end(), [](const RecordedDraw& d) {
        return d.index == 77 && d.args.second == 0 && (d.x < 160 || d.y < 100);
    });
    EXPECT_EQ(outside, 19 * 13 - 10 * 7);
    EXPECT_EQ(drawsAt(-10).size(), 10u * 7u) << "no overhead tiles beyond the edge";
}

// A 16-bit default tile above 255 resolves against the second pattern like 208..255 do.
TEST_F(MapSceneTest, ADefaultTileAbove255ShowsItsResolvedTileBeyondTheEdge) {
    lookAt(0, 0);
    map().edgeMode = 2;
    map().defaultTile = 300;
    auto ground = drawsAt(-100);
    auto outside = std::find_if(ground.begin(), ground.end(),
                                [](const RecordedDraw& d) { return d.x < 0 || d.y < 0; });
    ASSERT_NE(outside, ground.end());
    EXPECT_EQ(outside->index, 300);
    TextureManager& textures = *window.out().textureManager;
    int shown = textures.create(Drawable::MAPTILE, outside->index, outside->args.first);
    EXPECT_NE(shown, 0) << "black beyond the edge";
    // 300 - 208 = 92, counted from the second pattern's tile, which is 0 here. The draw carries
    // the plain 300; the texture manager resolves it, and numbers that show the same tile share
    // one texture.
    EXPECT_EQ(shown, textures.create(Drawable::MAPTILE, 92, 0));
}

TEST_F(MapSceneTest, UnknownEdgeModesDrawNothingBeyondTheEdge) {
    lookAt(0, 0);
    map().edgeMode = 7;
    EXPECT_EQ(drawsAt(-100).size(), 10u * 7u);
}

TEST_F(MapSceneTest, DrawOrderPutsNPCsInFrontOfOrBehindTheParty) {
    lookAt(100, 60);
    addNPC(map(), 3, 1);
    // Cell (5, 3) is the party's own, 100 / 20 and 60 / 20, so only the depth decides which sprite
    // is in front.
    place(map(), 0, 0, 5, 3);
    for (short order : {0, 1}) {
        map().drawOrder = order;
        auto sprites = ofType(window.frame(), Drawable::WALKABOUT);
        ASSERT_EQ(sprites.size(), 2u);
        const RecordedDraw& npc = order == 0 ? sprites[1] : sprites[0];
        const RecordedDraw& party = order == 0 ? sprites[0] : sprites[1];
        EXPECT_EQ(party.z, -50);
        EXPECT_EQ(npc.z, order == 0 ? -40 : -60);
        EXPECT_EQ(npc.index, 3);
        EXPECT_EQ(npc.args.first, 1) << "palette";
        EXPECT_EQ(npc.args.second, 2) << "direction";
        EXPECT_EQ(npc.x, party.x);
        EXPECT_EQ(npc.y, party.y);
    }
}

TEST_F(MapSceneTest, AWalkingNPCIsDrawnBackAlongItsStep) {
    lookAt(100, 60);
    addNPC(map()).speed = 2;
    NPCLocation& walker = place(map(), 0, 0, 7, 3, 1);
    walker.stepsLeft = 3;
    auto sprites = ofType(window.frame(), Drawable::WALKABOUT);
    ASSERT_EQ(sprites.size(), 2u);
    // The NPC already counts as standing on column 7, drawn at 160 + 2 * 20 = 200. Three steps
    // left at speed 2 pull it back by 6 pixels.
    EXPECT_EQ(sprites[1].x, 200 - 6);
    EXPECT_EQ(sprites[1].y, 100);
}

TEST_F(MapSceneTest, HiddenEmptyAndUndefinedNPCsAreNotDrawn) {
    lookAt(100, 60);
    NPC& gated = addNPC(map());
    gated.tag1 = 5;
    gated.tag2 = 6;
    place(map(), 0, 0, 6, 3);
    place(map(), 1, 4, 7, 3);  // no definition 4
    place(map(), 2, -1, 8, 3); // empty slot
    window.state.setTag(5);
    // Both tags have to be set: with 5 alone, only the party is drawn.
    EXPECT_EQ(ofType(window.frame(), Drawable::WALKABOUT).size(), 1u);
    window.state.setTag(6);
    EXPECT_EQ(ofType(window.frame(), Drawable::WALKABOUT).size(), 2u);
}

TEST_F(MapSceneTest, NoMapOrNoHeroDrawsNothingOfIt) {
    rpg->heroes.clear();
    lookAt(100, 60);
    EXPECT_TRUE(ofType(window.frame(), Drawable::WALKABOUT).empty());
    window.state.currentMap = 3;
    EXPECT_TRUE(window.frame().empty());
    window.state.currentMap = -1;
    EXPECT_TRUE(window.frame().empty());
}

} // namespace
