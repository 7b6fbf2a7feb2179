// The parts of batched drawing that need no GL: packing atlas pages, the gutters around the
// pictures, the quad runs, when the atlas keeps pixels, which quads the GL clips, the stacks of
// own textures and the atlas caches of the texture manager.

#include "ui/renderers/clip_side.hpp"
#include "ui/renderers/quad_batch.hpp"
#include "ui/renderers/texture_atlas.hpp"
#include "ui/renderers/texture_manager.hpp"
#include "ui/renderers/texture_stacks.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace ui_test;

namespace {

// Regions on different pages never overlap, and the strict comparisons let neighbours touch: a
// tile at x 0 of width 22 ends at 22, so one starting at x 22 is no overlap.
bool overlap(const AtlasRegion& a, const AtlasRegion& b) {
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(AtlasPacker, PlacesWithoutOverlapAndOpensPagesWhenFull) {
    AtlasPacker packer(64);
    std::vector<AtlasRegion> placed;
    // Tiles, glyphs and an odd size, more than one page holds.
    const int sizes[][2] = {{22, 22}, {10, 10}, {12, 12}, {36, 30}, {22, 22}, {3, 3}};
    // One round asks for 484 + 100 + 144 + 1080 + 484 + 9 = 2301 texels, so six rounds need 13806,
    // while a page of side 64 holds 4096. The packer therefore has to open further pages, which
    // the count after the loop relies on.
    for (int round = 0; round < 6; ++round) {
        for (const auto& size : sizes) {
            AtlasRegion region = packer.place(size[0], size[1]);
            ASSERT_GE(region.page, 0);
            EXPECT_EQ(region.width, size[0]);
            EXPECT_EQ(region.height, size[1]);
            EXPECT_LE(region.x + region.width, 64);
            EXPECT_LE(region.y + region.height, 64);
            for (const AtlasRegion& other : placed) {
                ASSERT_FALSE(overlap(region, other))
                    << region.page << " " << region.x << "," << region.y;
            }
            placed.push_back(region);
        }
    }
    EXPECT_GT(packer.pageCount(), 1);
    // A refusal is told by page -1: a side of 65 cannot fit in 64, and an empty picture gets no
    // place either. The page has to be looked at before the position is used.
    EXPECT_EQ(packer.place(65, 10).page, -1) << "larger than a page";
    EXPECT_EQ(packer.place(0, 10).page, -1);
}

// A texture of span x spanHeight texels whose texel (row, column) has red = column, green =
// row, alpha = 100 inside the picture and 0 in the padding.
std::vector<unsigned char> numbered(int span, int spanHeight, int width, int height) {
    // The buffer starts zeroed, so whatever the loops leave alone is clear padding. The picture
    // must fit, width within span and height within spanHeight, since the writes are not checked.
    std::vector<unsigned char> texels(static_cast<std::size_t>(span) * spanHeight * 4, 0);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            unsigned char* t = &texels[(static_cast<std::size_t>(row) * span + column) * 4];
            t[0] = static_cast<unsigned char>(column);
            t[1] = static_cast<unsigned char>(row);
            t[2] = 7;
            t[3] = 100;
        }
    }
    return texels;
}

std::vector<int> texelAt(const std::vector<unsigned char>& framed, int across, int row,
                         int column) {
    // The width across includes the gutter: in a frame of 22, row 1 column 1 lies at (22 + 1) * 4
    // = 92. Nothing is checked against the size, so the tests compare the size or know it
    // beforehand.
    std::size_t at = (static_cast<std::size_t>(row) * across + column) * 4;
    return {framed[at], framed[at + 1], framed[at + 2], framed[at + 3]};
}

TEST(AtlasTexels, TheGutterRepeatsWhatTheOwnTextureGaveBeyondThePicture) {
    // A 20 x 20 tile in a 32 x 32 texture: beyond its edges lies the clear padding.
    std::vector<unsigned char> tile = numbered(32, 32, 20, 20);
    std::vector<unsigned char> framed =
        atlasTexels(tile.data(), 32, 32, 20, 20, AtlasTexels::COLOUR);
    ASSERT_EQ(framed.size(), 22u * 22 * 4);
    // The gutter shifts the picture by one: framed texel (1, 1) is texel (0, 0) of the tile, and
    // (20, 20) is its last, (19, 19).
    EXPECT_EQ(texelAt(framed, 22, 1, 1), (std::vector<int>{0, 0, 7, 100}));
    EXPECT_EQ(texelAt(framed, 22, 20, 20), (std::vector<int>{19, 19, 7, 100}));
    // Framed row 0 is the row before the tile's first, which wraps to row 31 of the texture, and
    // framed (21, 21) is texel (20, 20). Both lie in the padding.
    EXPECT_EQ(texelAt(framed, 22, 0, 5), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(texelAt(framed, 22, 21, 21), (std::vector<int>{0, 0, 0, 0}));

    // An 8 x 8 glyph fills its texture, which wraps: the gutter is the opposite edge.
    std::vector<unsigned char> glyph = numbered(8, 8, 8, 8);
    framed = atlasTexels(glyph.data(), 8, 8, 8, 8, AtlasTexels::WHITE_ALPHA);
    EXPECT_EQ(texelAt(framed, 10, 1, 0), (std::vector<int>{255, 255, 255, 100}));
    framed = atlasTexels(glyph.data(), 8, 8, 8, 8, AtlasTexels::COLOUR);
    EXPECT_EQ(texelAt(framed, 10, 1, 0), (std::vector<int>{7, 0, 7, 100})) << "column 7";
    // Framed (9, 9) stands for texel (8, 8), which wraps to (0, 0) in a texture of 8 x 8; framed
    // (0, 3) stands for row -1, column 2 and wraps to row 7.
    EXPECT_EQ(texelAt(framed, 10, 9, 9), (std::vector<int>{0, 0, 7, 100})) << "row 0, column 0";
    EXPECT_EQ(texelAt(framed, 10, 0, 3), (std::vector<int>{2, 7, 7, 100})) << "row 7, column 2";

    // Opaque: every texel at full alpha, the padding black.
    framed = atlasTexels(tile.data(), 32, 32, 20, 20, AtlasTexels::OPAQUE);
    EXPECT_EQ(texelAt(framed, 22, 0, 0), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(texelAt(framed, 22, 5, 5), (std::vector<int>{4, 4, 7, 255}));
}

TEST(QuadBatch, GathersRunsOfOneStateInOrder) {
    QuadBatch batch;
    const BatchState atlas{3, true, true, false};
    const BatchQuad quad{10, 20, -5, 20, 10, 0.25f, 0.5f, 0.125f, 0.75f, 255, 128, 0, 255};
    EXPECT_TRUE(batch.accepts(atlas));
    batch.add(atlas, quad);
    batch.add(atlas, quad);
    EXPECT_EQ(batch.quadCount(), 2);
    EXPECT_TRUE(batch.accepts(atlas));
    EXPECT_FALSE(batch.accepts({4, true, true, false})) << "another texture";
    EXPECT_FALSE(batch.accepts({3, false, true, false})) << "without blending";

    // The corners carry the texture coordinates of the old quads: the bottom one at y + height.
    const std::vector<BatchVertex>& v = batch.currentVertices();
    ASSERT_EQ(v.size(), 12u);
    for (int i = 0; i < 6; ++i) {
        // The corners are recognised by position, 10 + 20 = 30 for the right and 20 + 10 = 30 for
        // the bottom, so the test does not fix the order of the six vertices.
        bool right = v[i].x == 30;
        bool bottom = v[i].y == 30;
        EXPECT_TRUE(right || v[i].x == 10);
        EXPECT_TRUE(bottom || v[i].y == 20);
        EXPECT_EQ(v[i].s, right ? 0.5f : 0.25f);
        EXPECT_EQ(v[i].t, bottom ? 0.125f : 0.75f);
        EXPECT_EQ(v[i].z, -5);
        EXPECT_EQ(v[i].green, 128 / 255.0f);
    }

    batch.clear();
    const BatchState own{5, false, false, true};
    batch.add(own, quad);
    EXPECT_EQ(batch.currentVertices().size(), 4u) << "a whole quad keeps its four corners";
    EXPECT_FALSE(batch.accepts(own)) << "whole quads are drawn one by one";
}

TEST(AtlasKeepsPixels, OnlyInUnturnedViewsOfWholePowerOfTwoScale) {
    struct Case {
        int width, height;
        // These are the units of the view that the window's width and height show, so the scale is
        // 640 / 320 = 2 in the first case. Scales of 1, 2 and 4 keep the pixels; 640 / 1280 = 0.5
        // and 700 / 320 = 2.1875 do not, nor does a window of size 0.
        double across, down;
        bool turned, keeps;
    } cases[] = {{640, 400, 320, 200, false, true},   {640, 400, 160, 100, false, true},
                 {640, 400, 640, 400, false, true},   {1280, 800, 320, 200, false, true},
                 {640, 400, 1280, 800, false, false}, {640, 400, 323, 202, false, false},
                 {700, 437, 320, 200, false, false},  {640, 400, 320, 200, true, false},
                 {640, 400, 480, 300, false, false},  {0, 0, 320, 200, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(atlasKeepsPixels(c.width, c.height, c.across, c.down, c.turned), c.keeps)
            << c.width << " x " << c.height << " over " << c.across << " x " << c.down;
    }
}

// Atlas callbacks that keep what they were asked for.
struct AtlasRecorder {
    // Static because the callbacks receive no object to keep their notes in. The values outlive a
    // test, so SetUp has to reset them.
    static inline int pages = 0;
    static inline std::vector<AtlasRegion> filled;
    static int createPage(int) { return 1000 + pages++; }
    static void fill(int page, int x, int y, int width, int height, const unsigned char*) {
        // The rectangle written includes the gutter, unlike the regions the manager returns, which
        // cover the picture alone.
        filled.push_back({page, x, y, width, height});
    }
};

class TextureAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AtlasRecorder::pages = 0;
        AtlasRecorder::filled.clear();
        rpg = smallGame();
        rpg->font = std::make_unique<Font>();
        textures.useAtlas({AtlasRecorder::createPage, AtlasRecorder::fill}, 256);
    }
    // The manager is given a bare pointer to this game, so the game is declared first and
    // therefore destroyed after it.
    std::unique_ptr<RPG> rpg;
    TextureManager textures{nullptr, TextureRecorder::create};
    const std::vector<AtlasRegion>& filled = AtlasRecorder::filled;
};

TEST_F(TextureAtlasTest, ATilesetIsPackedOnceWithAllItsTiles) {
    textures.rpg = rpg.get();
    const AtlasRegion* first = textures.maptileRegion(5, 0, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(filled.size(), 160u) << "the whole tileset at once";
    EXPECT_EQ(first->width, 20);
    // The fill is the outer rectangle of 22 texels and the region the inner one of 20, hence the
    // offset of one. Index 5 works because the tiles are filled in the order of their numbers.
    EXPECT_EQ(filled[5].x + 1, first->x) << "inside its one-texel gutter";
    EXPECT_EQ(filled[5].width, 22);

    // Every other tile, and the animated numbers, come from the same packing.
    rpg->tilesets.at(0)->animations[0].currentTile = 32;
    const AtlasRegion* animated = textures.maptileRegion(165, 0, false);
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(animated, textures.maptileRegion(37, 0, false));
    EXPECT_EQ(filled.size(), 160u);

    // The opaque variant is a group of its own; a tileset that does not exist has none.
    EXPECT_NE(textures.maptileRegion(5, 0, true), first);
    EXPECT_EQ(filled.size(), 320u);
    EXPECT_EQ(textures.maptileRegion(5, 4, false), nullptr);
    // Numbers from 208 up count from the second animation's tile: 400 - 208 = 192 is past the last
    // tile, 159, so there is no region to return.
    EXPECT_EQ(textures.maptileRegion(400, 0, false), nullptr) << "resolves past the 160 tiles";

    // Pages never exceed the side; all of them are released with the textures.
    std::set<int> pages;
    for (const AtlasRegion& region : filled) {
        EXPECT_LE(region.x + region.width, 256);
        EXPECT_LE(region.y + region.height, 256);
        pages.insert(region.page);
    }
    EXPECT_EQ(pages.size(), 3u) << "a 256 x 256 page holds 121 tiles of 22 x 22";
    std::vector<int> names = textures.textureNames();
    EXPECT_EQ(std::set<int>(names.begin(), names.end()), pages);
}

TEST_F(TextureAtlasTest, SpritesFontAndBackdropsEachPackTheirGroupOnce) {
    textures.rpg = rpg.get();
    // The larger side is set before anything is packed: a backdrop 320 wide needs 322 texels with
    // its gutter and would not fit in the 256 of SetUp.
    textures.useAtlas({AtlasRecorder::createPage, AtlasRecorder::fill}, 1024);
    rpg->walkabouts.push_back(std::make_unique<WalkaboutGraphics>());
    rpg->palettes.push_back(std::make_unique<TuvoPalette>());
    rpg->palettes.push_back(std::make_unique<TuvoPalette>());
    rpg->backdrops.push_back(std::make_unique<Backdrop>());
    ASSERT_NE(textures.walkaboutRegion(0, 0, 2, 1), nullptr);
    EXPECT_EQ(filled.size(), 8u) << "every frame of the set";
    EXPECT_NE(textures.walkaboutRegion(0, 1, 2, 1), textures.walkaboutRegion(0, 0, 2, 1))
        << "another palette, another group";
    EXPECT_EQ(filled.size(), 16u);
    EXPECT_EQ(textures.walkaboutRegion(0, 0, 4, 0), nullptr);

    const AtlasRegion* plain = textures.characterRegion('A', false);
    const AtlasRegion* outlined = textures.characterRegion('A' + 256, true);
    ASSERT_TRUE(plain && outlined);
    EXPECT_EQ(plain->width, 8);
    EXPECT_EQ(outlined->width, 10);
    EXPECT_EQ(filled.size(), 16u + 512u) << "every glyph, plain and outlined";

    const AtlasRegion* backdrop = textures.backdropRegion(0);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->width, 320);
    EXPECT_EQ(textures.backdropRegion(1), nullptr);
    EXPECT_NE(textures.whiteRegion(), nullptr);
    // The groups asked for below are all packed by now. 'B' is new, but its glyph came in together
    // with the outlined 'A', so the count must not move.
    const std::size_t made = filled.size();
    textures.backdropRegion(0);
    textures.characterRegion('B', true);
    textures.whiteRegion();
    EXPECT_EQ(filled.size(), made) << "nothing is packed twice";
}

TEST_F(TextureAtlasTest, PicturesLargerThanAPageStayOutOfTheAtlas) {
    textures.rpg = rpg.get();
    textures.useAtlas({AtlasRecorder::createPage, AtlasRecorder::fill}, 64);
    rpg->backdrops.push_back(std::make_unique<Backdrop>());
    EXPECT_EQ(textures.backdropRegion(0), nullptr);
    EXPECT_NE(textures.maptileRegion(0, 0, false), nullptr);
    // A side of 64 has room for 2 tiles of 22 across and 2 down, so 160 tiles take 40 pages. The
    // exact count also shows that the refused backdrop opened none.
    EXPECT_EQ(AtlasRecorder::pages, 160 / 4 + (160 % 4 ? 1 : 0)) << "four 22 x 22 tiles a page";
}

TEST(ClipTransform, TellsWhichQuadsTheGLClips) {
    // The values are left, right, bottom, top, near and far, as for glOrtho. Bottom is larger than
    // top, so y grows downwards, and with near at -0.5 a quad is clipped once its z exceeds 0.5: z
    // 0 is visible, z 5 is not.
    const Ortho zoomOne{10, 330, 210, 10, -0.5, 1000};
    const Ortho halfZoom{10, 170, 110, 10, -0.5, 1000};
    // Three units across: the corner on the right edge comes out on it or just beyond, as the
    // GL rounds the product and the sum once or twice.
    const Ortho threeAcross{9, 12, 210, 10, -0.5, 1000};
    // The left edge of the turned view through the corner (60, 50), give or take the rounding.
    const Ortho turnedEdge{10 * std::sqrt(0.5), 330, 210, 10, -320, 320};
    struct Case {
        const char* name;
        Ortho ortho;
        bool turned;
        int x, y, z, width, height;
        // UNSURE is for corners so near an edge that rounding decides. One corner clearly beyond
        // settles the matter: with y 0 above the top at 10, the result is CROSSES even though
        // another corner is unsure.
        ClipSide side;
    } cases[] = {
        {"inside", zoomOne, false, 100, 100, 0, 20, 20, ClipSide::INSIDE},
        {"corners on the edges", zoomOne, false, 10, 10, 0, 320, 200, ClipSide::INSIDE},
        {"edges at half zoom", halfZoom, false, 150, 90, 0, 20, 20, ClipSide::INSIDE},
        {"beyond the left", zoomOne, false, 0, 100, 0, 20, 20, ClipSide::CROSSES},
        {"beyond the bottom", zoomOne, false, 100, 200, 0, 20, 20, ClipSide::CROSSES},
        {"nearer than the near plane", zoomOne, false, 100, 100, 5, 20, 20, ClipSide::CROSSES},
        {"on an edge by rounding", threeAcross, false, 9, 20, 0, 3, 20, ClipSide::UNSURE},
        {"beyond, and on an edge by rounding", threeAcross, false, 9, 0, 0, 3, 20,
         ClipSide::CROSSES},
        {"turned inside", zoomOne, true, 150, -50, 0, 20, 20, ClipSide::INSIDE},
        {"turned beyond", zoomOne, true, 0, 0, 0, 20, 20, ClipSide::CROSSES},
        {"turned on an edge", turnedEdge, true, 60, 30, 0, 20, 20, ClipSide::UNSURE},
    };
    for (const Case& c : cases) {
        const BatchQuad quad{c.x, c.y, c.z, c.width, c.height, 0, 1, 0, 1, 255, 255, 255, 255};
        EXPECT_EQ(ClipTransform(c.ortho, c.turned).side(quad), c.side) << c.name;
    }
}

// Stack callbacks that keep what they were asked for.
struct StackRecorder {
    struct Layer {
        int stack, width, height, layer;
        std::vector<unsigned char> rgba;
    };
    static inline int stacks = 0;
    static inline bool refuse = false;
    static inline std::vector<Layer> layers;
    static int create(int, int, int, int) { return refuse ? 0 : 500 + stacks++; }
    static void fill(int stack, int width, int height, int layer, const unsigned char* rgba) {
        layers.push_back({stack, width, height, layer,
                          std::vector<unsigned char>(rgba, rgba + width * height * 4)});
    }
};

class TextureStacksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StackRecorder::stacks = 0;
        StackRecorder::refuse = false;
        StackRecorder::layers.clear();
    }
    // A side x side RGBA picture, every texel (1, 2, 3, alpha).
    static std::vector<unsigned char> picture(int side, unsigned char alpha) {
        std::vector<unsigned char> texels;
        for (int i = 0; i < side * side; ++i) {
            texels.insert(texels.end(), {1, 2, 3, alpha});
        }
        return texels;
    }
    // A GL whose 3D textures are at most 512 deep.
    TextureStacks stacks{{StackRecorder::create, StackRecorder::fill}, 512};
    const std::vector<StackRecorder::Layer>& layers = StackRecorder::layers;
};

TEST_F(TextureStacksTest, PicturesOfOneSizeAndFormatShareAStackAtLayerCentres) {
    const int rgba = TextureStacks::rgbaFormat;
    // The temporary picture lives only until the end of this statement, so add must hand on the
    // texels before it returns.
    stacks.add(7, picture(32, 255).data(), 32, 32, rgba);
    stacks.add(9, picture(32, 0).data(), 32, 32, rgba);
    stacks.add(10, picture(32, 0).data(), 32, 32, 0);
    stacks.add(11, picture(8, 0).data(), 8, 8, rgba);
    const StackPlace* opaque = stacks.find(7);
    const StackPlace* clear = stacks.find(9);
    ASSERT_TRUE(opaque && clear && stacks.find(10) && stacks.find(11));
    EXPECT_EQ(opaque->texture, 500u);
    // 512 layers of 32 x 32 texels (1024 fit in a stack, the GL takes 512).
    EXPECT_EQ(opaque->depth, 0.5f / 512);
    EXPECT_EQ(opaque->opaqueDepth, opaque->depth) << "already opaque: one layer";
    EXPECT_EQ(clear->texture, 500u);
    EXPECT_EQ(clear->depth, 1.5f / 512);
    // A picture that is not opaque takes two layers, its own at 1 and the copy at full alpha at 2,
    // both in the same stack.
    EXPECT_EQ(clear->opaqueDepth, 2.5f / 512);
    ASSERT_EQ(layers.size(), 6u);
    EXPECT_EQ(layers[1].rgba, picture(32, 0));
    EXPECT_EQ(layers[2].rgba, picture(32, 255)) << "the same colours at full alpha";
    EXPECT_EQ(stacks.find(10)->texture, 501u) << "another format";
    EXPECT_LT(stacks.find(10)->opaqueDepth, 0) << "only RGBA texels give up their alpha";
    EXPECT_EQ(stacks.find(11)->texture, 502u) << "another size";
    EXPECT_EQ(stacks.stackNames(), (std::vector<int>{500, 501, 502}));
}

TEST_F(TextureStacksTest, AFullStackOpensAnotherAndWhatCannotBeStackedHasNoPlace) {
    const std::vector<unsigned char> tile = picture(32, 255);
    for (int name = 1; name <= 513; ++name) {
        stacks.add(name, tile.data(), 32, 32, TextureStacks::rgbaFormat);
    }
    EXPECT_EQ(stacks.find(512)->texture, 500u);
    EXPECT_EQ(stacks.find(513)->texture, 501u);
    EXPECT_EQ(stacks.find(513)->depth, 0.5f / 512);
    // 64 x 64 layers: 256 make 4 MiB.
    stacks.add(600, picture(64, 255).data(), 64, 64, TextureStacks::rgbaFormat);
    // Here the size is the tighter limit: 64 * 64 * 4 = 16384 bytes a layer leave 256 layers,
    // fewer than the 512 the GL allows.
    EXPECT_EQ(stacks.find(600)->depth, 0.5f / 256);

    const std::vector<unsigned char> large = picture(128, 255);
    stacks.add(1000, large.data(), 128, 128, TextureStacks::rgbaFormat);
    stacks.add(-3, tile.data(), 32, 32, TextureStacks::rgbaFormat);
    stacks.add(TextureStacks::largestName, tile.data(), 32, 32, TextureStacks::rgbaFormat);
    stacks.add(1001, nullptr, 32, 32, TextureStacks::rgbaFormat);
    StackRecorder::refuse = true;
    // The size of 8 x 8 matters: no stack of that size exists yet, so add has to call create and
    // meets the refusal. Another 32 x 32 tile would find room in the second stack.
    stacks.add(1002, tile.data(), 8, 8, TextureStacks::rgbaFormat);
    for (int name : {1000, -3, TextureStacks::largestName, 1001, 1002, 0, 5000}) {
        EXPECT_EQ(stacks.find(name), nullptr) << name;
    }
    EXPECT_EQ(stacks.stackNames().size(), 3u);
}

} // namespace
