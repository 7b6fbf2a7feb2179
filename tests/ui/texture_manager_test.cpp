/*
 * Asks a TextureManager for textures out of a small hand-built game database and checks the
 * texels, sizes, formats and names that come back. The manager hands each new texture to
 * TextureRecorder, whose list shows both what was built and, by its length, whether a request was
 * answered from the cache. Expected colours go from a picture's pixel index, through a sprite
 * palette where there is one, to the master palette. The recorder's list is shared by the tests
 * and must be emptied before each.
 */
#include "ui/renderers/texture_manager.hpp"

#include "ui_fixture.hpp"

#include <gtest/gtest.h>

using namespace ui_test;

namespace {

class TextureManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The list is static and a name is its length after the push, so without this the first
        // texture of a test would not be named 1.
        TextureRecorder::created.clear();
        addMasterPalette(rpg);
        auto walkabout = std::make_unique<WalkaboutGraphics>();
        // Frame (direction 1, frame 0): pixel 0 is index 0, pixel 1 is index 3.
        walkabout->frames[2].pixels[1] = 3;
        // Pictures are 20 pixels wide, so pixel 21 is row 1, column 1; it catches a mix-up of
        // picture width and texture width.
        walkabout->frames[2].pixels[21] = 1;
        // Six equal sets: 5 is the last valid number and 6 the first past the end.
        for (int i = 0; i < 6; ++i) {
            rpg.walkabouts.push_back(std::make_unique<WalkaboutGraphics>(*walkabout));
        }
        // The two palettes differ in entry 3 alone (30 and 31), so a pixel of index 3 tells which
        // one was used.
        for (int p = 0; p < 2; ++p) {
            auto palette = std::make_unique<TuvoPalette>();
            // Index 0 names a visible colour; it must stay transparent anyway.
            palette->entries = {200, 10, 20, static_cast<unsigned char>(30 + p)};
            rpg.palettes.push_back(std::move(palette));
        }
        rpg.smallEnemyGraphics.push_back(std::make_unique<PaletteGraphics>(34, 34));
        rpg.smallEnemyGraphics[0]->pixels[0] = 3;
        addTileset(rpg);
        auto backdrop = std::make_unique<Backdrop>();
        backdrop->pixels[1] = 7;
        rpg.backdrops.push_back(std::move(backdrop));
        rpg.font = std::make_unique<Font>();
        const unsigned char topLeft[8] = {0x01, 0, 0, 0, 0, 0, 0, 0};
        decodeGlyph(rpg.font->characters['A'], topLeft);
    }

    static std::vector<int> widened(const Color& c, int alpha) {
        return {widenComponent(c.red), widenComponent(c.green), widenComponent(c.blue), alpha};
    }
    // Needs the master palette, so a test that removes it has to spell its colours out.
    std::vector<int> master(int index, int alpha) {
        return widened((*rpg.masterPalette)[index], alpha);
    }

    RPG rpg;
    // Takes the address of a database that SetUp has yet to fill; rpg is declared first so that it
    // outlives the manager.
    TextureManager textures{&rpg, TextureRecorder::create};
    const std::vector<CreatedTexture>& created = TextureRecorder::created;
};

// The span is the smallest power of two that holds the size, but at least 2: 20 gives 32, 8 stays
// 8, and 0 gives 2.
TEST(TextureSpan, IsThePowerOfTwoFromTwo) {
    const std::pair<int, int> cases[] = {{0, 2},    {1, 2},     {2, 2},    {8, 8},
                                         {10, 16},  {20, 32},   {34, 64},  {50, 64},
                                         {80, 128}, {200, 256}, {320, 512}};
    for (auto [size, span] : cases) {
        EXPECT_EQ(textureSpan(size), span) << size;
    }
}

TEST_F(TextureManagerTest, WalkaboutTexelsComeThroughTheSpritePalette) {
    int name = textures.create(Drawable::WALKABOUT, 0, 1, 1, 0);
    ASSERT_EQ(name, 1);
    // Refers into the recorder's vector, so it holds good only until the next texture is created.
    const CreatedTexture& t = created.at(0);
    EXPECT_EQ(t.width, 32);
    EXPECT_EQ(t.height, 32);
    EXPECT_EQ(t.format, 5);
    EXPECT_EQ(t.texel(0, 0), master(200, 0)) << "index 0 is transparent";
    // Pixel 1 has index 3, which palette 1 maps to 30 + 1 = 31.
    EXPECT_EQ(t.texel(0, 1), master(31, 255));
    EXPECT_EQ(t.texel(1, 1), master(10, 255)) << "pixel row 1 goes to texel row 1";
    EXPECT_EQ(t.texel(0, 20), (std::vector<int>{0, 0, 0, 0})) << "outside the picture: clear";
    EXPECT_EQ(t.texel(31, 31), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(TextureManagerTest, CachesByEveryPartOfTheKey) {
    int first = textures.create(Drawable::WALKABOUT, 0, 0, 1, 0);
    EXPECT_EQ(textures.create(Drawable::WALKABOUT, 0, 0, 1, 0), first);
    EXPECT_EQ(created.size(), 1u);
    EXPECT_NE(textures.create(Drawable::WALKABOUT, 0, 1, 1, 0), first);
    EXPECT_NE(textures.create(Drawable::WALKABOUT, 0, 0, 1, 1), first);
    EXPECT_EQ(created.size(), 3u);

    // Set 5 stretches the outer cache to 5 + 1 entries; the sets skipped on the way get empty
    // ones.
    textures.create(Drawable::WALKABOUT, 5, 0, 0, 0);
    EXPECT_EQ(textures.walkaboutTextures.size(), 6u);
    EXPECT_TRUE(textures.walkaboutTextures[4].empty());
}

TEST_F(TextureManagerTest, PalettesOutOfRangeShareTheDefaultPaletteTexture) {
    int name = textures.create(Drawable::WALKABOUT, 0, -1, 1, 0);
    EXPECT_NE(name, 0);
    EXPECT_EQ(textures.create(Drawable::WALKABOUT, 0, 30000, 1, 0), name);
    // -1 and 30000 fall back to the same palette and so to one cache entry, not one per number
    // asked for.
    EXPECT_EQ(created.size(), 1u);
    // The default palette maps every index to colour 0.
    EXPECT_EQ(created[0].texel(0, 1), master(0, 255));
    // The bound 3 is the two real palettes plus one place for the default.
    EXPECT_LE(textures.walkaboutTextures[0].size(), 3u) << "no cache grows with the number";
}

TEST_F(TextureManagerTest, EnemiesKeepTheirOwnPalette) {
    int first = textures.create(Drawable::ENEMY, 0, 0, 0);
    int second = textures.create(Drawable::ENEMY, 0, 1, 0);
    EXPECT_NE(first, second);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].width, 64);
    // Pixel 0 has index 3, which gives 30 in palette 0 and 31 in palette 1.
    EXPECT_EQ(created[0].texel(0, 0), master(30, 255));
    EXPECT_EQ(created[1].texel(0, 0), master(31, 255));
    EXPECT_EQ(textures.create(Drawable::ENEMY, 0, 1, 0), second);
}

TEST_F(TextureManagerTest, TileIndexZeroIsClearAndBackdropIndexZeroIsOpaque) {
    textures.create(Drawable::MAPTILE, 4, 0);
    textures.create(Drawable::BACKDROP, 0);
    ASSERT_EQ(created.size(), 2u);
    // A clear texel still carries the colour of index 0; just its alpha is 0. The backdrop's pixel
    // 0 has the same index but alpha 255.
    EXPECT_EQ(created[0].texel(0, 0), master(0, 0));
    EXPECT_EQ(created[0].texel(0, 1), master(5, 255));
    EXPECT_EQ(created[1].width, 512);
    EXPECT_EQ(created[1].height, 256);
    EXPECT_EQ(created[1].texel(0, 0), master(0, 255));
    EXPECT_EQ(created[1].texel(0, 1), master(7, 255));
}

// Numbers from 160 count from the first pattern's current tile and numbers from 208 from the
// second's: 165 shows 32 + 5 = 37, 210 shows 48 + 2 = 50, and 300 shows 48 + 92 = 140. Below 160 a
// number shows itself.
TEST_F(TextureManagerTest, AnimatedTilesResolveAgainstTheirPattern) {
    MaptileNode& tileset = *rpg.tilesets.at(0);
    tileset.animations[0].currentTile = 32;
    tileset.animations[1].currentTile = 48;
    struct Case {
        int tile;
        int shows;
    } cases[] = {{165, 37}, {210, 50}, {159, 159}, {160, 32}, {208, 48}, {300, 140}};
    for (const Case& c : cases) {
        TextureRecorder::created.clear();
        // Emptied along with the recorder, so that each case has to build its texture and the
        // cache size speaks for this case alone.
        textures.maptileTextures.clear();
        EXPECT_NE(textures.create(Drawable::MAPTILE, c.tile, 0), 0);
        ASSERT_EQ(created.size(), 1u);
        // Tile t is filled with t + 1, so the texel names the tile shown: 38 for tile 37.
        EXPECT_EQ(created[0].texel(0, 1), master(c.shows + 1, 255)) << c.tile;
        // The cache is indexed by the tile shown, not the number asked for: 165 leaves 37 + 1 = 38
        // entries.
        EXPECT_EQ(textures.maptileTextures[0].size(), static_cast<std::size_t>(c.shows) + 1);
    }
    // The animation moves on: the same number now names another texture.
    int before = textures.create(Drawable::MAPTILE, 165, 0);
    // 165 now shows 64 + 5 = 69; a cache kept by the number 165 would go on giving the old
    // picture.
    tileset.animations[0].currentTile = 64;
    EXPECT_NE(textures.create(Drawable::MAPTILE, 165, 0), before);
}

TEST_F(TextureManagerTest, CharactersArePlainAlphaOrOutlinedRGBA) {
    int plain = textures.create(Drawable::CHARACTER, 'A', 0);
    int outlined = textures.create(Drawable::CHARACTER, 'A', 1);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].width, 8);
    EXPECT_EQ(created[0].format, 0);
    // The outlined glyph has a margin of one cell on each side, 8 + 2 = 10 cells, which needs a
    // span of 16.
    EXPECT_EQ(created[1].width, 16);
    EXPECT_EQ(created[1].format, 5);
    EXPECT_EQ(textures.characterTextures['A'], std::make_pair(plain, outlined));
    // Glyph pixel top-left: cell (8, 1), plain texel (7, 0); outline cell (7, 1) below it.
    const std::vector<int> black = {0, 0, 0, 255};
    const std::vector<int> clear = {255, 255, 255, 0};
    EXPECT_EQ(created[0].texel(7, 0), black);
    EXPECT_EQ(created[0].texel(6, 0), clear) << "outline cells are clear in a plain glyph";
    EXPECT_EQ(created[1].texel(8, 1), black);
    EXPECT_EQ(created[1].texel(7, 1), black);
    EXPECT_EQ(created[1].texel(9, 1), black) << "the margin holds outline too";
    EXPECT_EQ(created[1].texel(0, 0), clear);
    // 'A' + 256 is 321, and 321 mod 256 is 65, 'A' again, so the cached texture comes back.
    EXPECT_EQ(textures.create(Drawable::CHARACTER, 'A' + 256, 1), outlined)
        << "only the low 8 bits name a glyph";
}

TEST_F(TextureManagerTest, NumbersThatNameNothingGiveNoTexture) {
    // Must come before the table, whose initializers already make the calls. With it tile 170
    // resolves to 150 + 10 = 160, one past the last tile.
    rpg.tilesets.at(0)->animations[0].currentTile = 150;
    struct Case {
        const char* what;
        int name;
    } cases[] = {
        {"walkabout set past the end", textures.create(Drawable::WALKABOUT, 6, 0, 0, 0)},
        {"negative walkabout set", textures.create(Drawable::WALKABOUT, -1, 0, 0, 0)},
        {"direction 4", textures.create(Drawable::WALKABOUT, 0, 0, 4, 0)},
        {"frame 2", textures.create(Drawable::WALKABOUT, 0, 0, 0, 2)},
        {"frame -1", textures.create(Drawable::WALKABOUT, 0, 0, 1, -1)},
        {"enemy size 3", textures.create(Drawable::ENEMY, 0, 0, 3)},
        {"enemy picture past the end", textures.create(Drawable::ENEMY, 1, 0, 0)},
        {"tileset past the end", textures.create(Drawable::MAPTILE, 0, 1)},
        {"negative tileset", textures.create(Drawable::MAPTILE, 0, -1)},
        {"animated tile beyond 159", textures.create(Drawable::MAPTILE, 170, 0)},
        {"tile number 368 (160 past pattern 2)", textures.create(Drawable::MAPTILE, 368, 0)},
        {"negative tile number", textures.create(Drawable::MAPTILE, -5, 0)},
        {"backdrop past the end", textures.create(Drawable::BACKDROP, 1)},
        {"negative backdrop", textures.create(Drawable::BACKDROP, -1)},
        {"reserved", textures.create(Drawable::RESERVED, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.name, TextureManager::noTexture) << c.what;
    }
    // A refused request must not reach the create callback either.
    EXPECT_TRUE(created.empty());

    rpg.font.reset();
    EXPECT_EQ(textures.create(Drawable::CHARACTER, 'A', 1), TextureManager::noTexture);
    EXPECT_TRUE(created.empty());
}

TEST_F(TextureManagerTest, WithoutAMasterPaletteEverythingIsBlack) {
    rpg.masterPalette.reset();
    textures.create(Drawable::MAPTILE, 4, 0);
    textures.create(Drawable::BACKDROP, 0);
    ASSERT_EQ(created.size(), 2u);
    // Alpha does not depend on the master palette: pixel 1 of tile 4 has index 5 and stays opaque.
    EXPECT_EQ(created[0].texel(0, 1), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(created[1].texel(0, 0), (std::vector<int>{0, 0, 0, 255}));
}

TEST_F(TextureManagerTest, ListsTheNamesItHolds) {
    textures.create(Drawable::WALKABOUT, 0, 0, 0, 0);
    textures.create(Drawable::BACKDROP, 0);
    textures.create(Drawable::CHARACTER, 'A', 1);
    std::vector<int> names = textures.textureNames();
    // Sorted, so that the order in which the caches are walked does not matter. The plain form of
    // 'A' was never asked for and must not be listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<int>{1, 2, 3}));
}

} // namespace
