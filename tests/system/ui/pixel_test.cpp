// The OpenGL back end drawing into a real Mesa context on a private X server; every check reads
// the pixels back.

#include "data/rpg.hpp"
#include "gl_screen.hpp"
#include "ui/renderers/opengl.hpp"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int screenWidth = 640;
constexpr int screenHeight = 400;

// GoogleTest takes ownership of the environment and deletes it itself, so this pointer is only
// borrowed. Registering it here, before the tests run, lets its SetUp open the window ahead of the
// first test.
auto* screen = static_cast<GLScreen*>(
    ::testing::AddGlobalTestEnvironment(new GLScreen("pixels", screenWidth, screenHeight)));

// A fatal failure in SetUp makes GoogleTest skip the test body, so no test here issues GL calls
// without a context.
class OnScreen : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(screen->ready) << screen->error; }
};

using Rgb = std::array<int, 3>;

constexpr Rgb azure = {0, 130, 255};
constexpr Rgb red = {255, 0, 0};
constexpr Rgb green = {0, 255, 0};
constexpr Rgb blue = {0, 0, 255};
constexpr Rgb yellow = {255, 255, 0};
constexpr Rgb black = {0, 0, 0};
constexpr Rgb white = {255, 255, 255};

// The values are positions in the master palette that PixelTest::SetUp fills, so the two orders
// have to agree. Palette component 63 is expected on screen as 255 and 32 as 130, which makes
// entry 0 the azure above.
enum Colour { AZURE = 0, RED = 1, GREEN = 2, BLUE = 3, YELLOW = 4 };

class PixelTest : public OnScreen {
  protected:
    void SetUp() override {
        // A fatal assertion only leaves the function it stands in. Without this wrapper a failed
        // base SetUp would return here and the GL calls below would run without a window.
        ASSERT_NO_FATAL_FAILURE(OnScreen::SetUp());
        rpg.masterPalette = std::make_unique<MasterPalette>();
        rpg.masterPalette->colors = {{0, 32, 63}, {63, 0, 0}, {0, 63, 0}, {0, 0, 63}, {63, 63, 0}};
        // The five test colours keep their places, and the remaining entries up to 256 are
        // value-initialised.
        rpg.masterPalette->colors.resize(256);
        gl = std::make_unique<OpenGL>();
        gl->setRPG(&rpg);
        gl->setViewport(0, 0, screenWidth, screenHeight);
        gl->topDown(1.0);
        gl->clear();
        gl->clear(); // from here on frames are cleared to black
    }

    // Pixel (x, y) of the window, y counted from the top.
    Rgb at(int x, int y) {
        // Drawing may still be waiting in the back end or in GL. The flush hands it on and
        // glFinish waits until it has been carried out, so the pixel read is the finished one.
        // Nothing swaps the buffers, hence the back buffer.
        gl->flush();
        glFinish();
        unsigned char rgba[4] = {};
        glReadBuffer(GL_BACK);
        // GL counts rows from the bottom, so y = 0 reads row 399.
        glReadPixels(x, screenHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }
    // Saves the frame as a PPM picture when RPGPLAY_SCREENSHOTS names a folder.
    void save(const char* name) {
        const char* folder = std::getenv("RPGPLAY_SCREENSHOTS");
        if (!folder) {
            return;
        }
        gl->flush();
        glFinish();
        std::vector<unsigned char> rgb(screenWidth * screenHeight * 3);
        // Rows are written to the file without padding, so GL must not pad them either. At 640
        // pixels a row is 1920 bytes, already a multiple of four, but another width could need
        // this.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, screenWidth, screenHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        std::string path = std::string(folder) + "/" + name + ".ppm";
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fprintf(file, "P6\n%d %d\n255\n", screenWidth, screenHeight);
            // GL delivers the bottom row first while a PPM starts with the top one, so the rows go
            // out in reverse.
            for (int row = screenHeight - 1; row >= 0; --row) {
                std::fwrite(&rgb[static_cast<std::size_t>(row) * screenWidth * 3], 1,
                            screenWidth * 3, file);
            }
            std::fclose(file);
        }
    }
    void box(int x, int y, int width, int height, int fill, bool translucent = false, int z = 0) {
        // For a box the index argument carries the translucent flag. Fill and border share one
        // colour, so the two pixel border cannot disturb a check near the edge.
        gl->draw(Drawable::BOX, x, y, z, width, height, translucent ? 1 : 0, fill, fill);
    }
    // Tile 0 of tileset 0: index 0 in its left half, RED in its right half.
    void addHalfClearTile() {
        MaptileNode& tileset = *rpg.tilesets[0];
        tileset.tiles.resize(MaptileNode::tileCount);
        for (int i = 0; i < 400; ++i) {
            // The 400 pixels are 20 rows of 20, so i % 20 is the column: pixel 25 is in column 5
            // and stays 0, pixel 35 is in column 15 and becomes RED.
            tileset.tiles[0].pixels[i] = i % 20 < 10 ? 0 : RED;
        }
    }

    // Declared before gl because gl keeps a pointer to it: members are destroyed in reverse order,
    // so the database outlives the back end.
    RPG rpg;
    std::unique_ptr<OpenGL> gl;
};

using FirstFrame = OnScreen;

TEST_F(FirstFrame, IsWhiteAndTheNextOnesBlack) {
    // A back end of its own, because PixelTest::SetUp already spends the white frame.
    OpenGL gl;
    gl.setViewport(0, 0, screenWidth, screenHeight);
    std::vector<Rgb> seen;
    for (int frame = 0; frame < 3; ++frame) {
        gl.clear();
        glFinish();
        unsigned char rgba[4] = {};
        glReadPixels(320, 200, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        seen.push_back({rgba[0], rgba[1], rgba[2]});
    }
    EXPECT_EQ(seen, (std::vector<Rgb>{white, black, black}));
}

// The matrix glOrtho(left, right, bottom, top, near, far) makes.
std::array<double, 16> ortho(double l, double r, double b, double t, double n, double f) {
    // Column by column, as GL stores matrices, with the translation in elements 12 to 14. For
    // ortho(10, 330, 210, 10, ...) element 0 is 2 / 320 = 0.00625 and element 5 is 2 / -200 =
    // -0.01; the minus sign is what makes y grow downwards.
    return {2 / (r - l),
            0,
            0,
            0,
            0,
            2 / (t - b),
            0,
            0,
            0,
            0,
            -2 / (f - n),
            0,
            -(r + l) / (r - l),
            -(t + b) / (t - b),
            -(f + n) / (f - n),
            1};
}

std::array<double, 16> current(GLenum matrix) {
    std::array<double, 16> m{};
    glGetDoublev(matrix, m.data());
    return m;
}

void expectMatrix(const std::array<double, 16>& actual, const std::array<double, 16>& expected,
                  double zoom) {
    // Compared with a tolerance, since GL may keep its matrices in single precision.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << "element " << i << " at zoom " << zoom;
    }
}

TEST_F(PixelTest, ProjectionsFollowTheZoom) {
    struct Case {
        double zoom;
        // The view is zoom * 320 by zoom * 200, cut to whole units, and half of what exceeds a
        // multiple of 40 is taken off the left and top edge 10. At zoom 1.01 that is 323 by 202,
        // remainders 3 and 2, so both edges move by 1 to 9. At 0.5 the height 100 leaves 20, so
        // the top moves to 0.
        double left, right, bottom, top;
    } topDown[] = {{1.0, 10, 330, 210, 10},
                   {2.0, 10, 650, 410, 10},
                   {0.5, 10, 170, 100, 0},
                   {1.01, 9, 332, 211, 9}};
    const std::array<double, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const Case& c : topDown) {
        gl->topDown(c.zoom);
        expectMatrix(current(GL_PROJECTION_MATRIX),
                     ortho(c.left, c.right, c.bottom, c.top, -0.5, 1000), c.zoom);
        expectMatrix(current(GL_MODELVIEW_MATRIX), identity, c.zoom);
        // The HUD projection is the zoom 1 one whatever the zoom, and switching it off has to
        // bring the zoomed projection back unchanged.
        gl->toggleHUDOn();
        expectMatrix(current(GL_PROJECTION_MATRIX), ortho(10, 330, 210, 10, -0.5, 1000), c.zoom);
        gl->toggleHUDOff();
        expectMatrix(current(GL_PROJECTION_MATRIX),
                     ortho(c.left, c.right, c.bottom, c.top, -0.5, 1000), c.zoom);
    }
    // This view has no rounding to tiles: 10 + 320 * 1.5 = 490 and 10 + 200 * 1.5 = 310.
    gl->isometric(1.5);
    expectMatrix(current(GL_PROJECTION_MATRIX), ortho(10, 490, 310, 10, -320, 320), 1.5);
    const double h = std::sqrt(0.5);
    expectMatrix(current(GL_MODELVIEW_MATRIX), {h, h, 0, 0, -h, h, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                 1.5);
}

TEST_F(PixelTest, TopDownProjectionsPlaceThePictureByZoom) {
    // The window is 640 pixels wide, so a unit covers 2 pixels at zoom 1, 1 at zoom 2 and 4 at
    // zoom 0.5. In the last case the top edge is 0 instead of 10, so the box starts at 10 * 4 = 40
    // and ends at 120.
    struct Case {
        double zoom;
        int left, top, right, bottom; // window pixels of a box at (10, 10) sized 20 x 20
    } cases[] = {{1.0, 0, 0, 40, 40}, {2.0, 0, 0, 20, 20}, {0.5, 0, 40, 80, 120}};
    for (const Case& c : cases) {
        gl->topDown(c.zoom);
        gl->clear();
        box(10, 10, 20, 20, GREEN);
        EXPECT_EQ(at(c.left + 1, c.top + 1), green) << c.zoom;
        EXPECT_EQ(at(c.right - 3, c.bottom - 3), green) << c.zoom;
        // The border reaches one pixel past the box's edge, so the check for black starts two
        // pixels out.
        EXPECT_EQ(at(c.right + 2, c.bottom + 2), black) << c.zoom;
    }
}

TEST_F(PixelTest, TheHudIgnoresTheZoomAndTheIsometricViewTurnsEverything) {
    gl->topDown(2.0);
    gl->toggleHUDOn();
    box(10, 10, 20, 20, GREEN);
    gl->toggleHUDOff();
    // At zoom 2 the box would end at pixel 20. Green at 38 shows that the HUD drew it at 2 pixels
    // a unit, ending at 40.
    EXPECT_EQ(at(38, 38), green);

    // A box centred on (200, 0) turns 45 degrees about the origin to (141.4, 141.4).
    gl->isometric(1.0);
    gl->clear();
    box(195, -5, 10, 10, YELLOW);
    save("isometric");
    // The turned centre lies at (141.4 - 10) * 2, about pixel 263, on both axes.
    EXPECT_EQ(at(263, 263), yellow);
    EXPECT_EQ(at(380, 2), black);
    gl->toggleHUDOn();
    box(195, -5, 10, 10, BLUE);
    gl->toggleHUDOff();
    EXPECT_EQ(at(263, 263), blue) << "the turn stays in force for the HUD";
}

TEST_F(PixelTest, PicturesAppearTheRightWayUp) {
    auto backdrop = std::make_unique<Backdrop>();
    backdrop->pixels.fill(GREEN);
    // Pixel row 199 is the top row of the picture.
    for (int x = 0; x < 320; ++x) {
        backdrop->pixels[199 * 320 + x] = RED;
    }
    backdrop->pixels[0] = AZURE; // bottom-left, opaque although it is index 0
    rpg.backdrops.push_back(std::move(backdrop));
    gl->draw(Drawable::BACKDROP, 10, 10, -60, 320, 200, 0);
    save("backdrop");
    // Each picture row is 2 pixels tall here, so y = 0 is still the red top row and y = 3 already
    // the green one below it.
    EXPECT_EQ(at(5, 0), red);
    EXPECT_EQ(at(5, 3), green);
    EXPECT_EQ(at(0, 399), azure);
}

TEST_F(PixelTest, TileIndexZeroIsOpaqueOnlyWithoutTheTranslucentFlag) {
    addHalfClearTile();
    // Larger z is nearer to the viewer: the box at -50 lies behind the tiles at -20 and shows
    // wherever they are clear.
    box(10, 10, 40, 20, BLUE, false, -200 + 150);
    gl->draw(Drawable::MAPTILE, 10, 10, -20, 20, 20, 0, 0, 0);
    // The second tile starts at (30 - 10) * 2 = pixel 40, so its clear half is 40 to 59 and its
    // red half 60 to 79.
    gl->draw(Drawable::MAPTILE, 30, 10, -20, 20, 20, 0, 0, 1);
    EXPECT_EQ(at(10, 20), azure) << "opaque: index 0 shows its own colour";
    EXPECT_EQ(at(30, 20), red);
    EXPECT_EQ(at(50, 20), blue) << "translucent: index 0 lets the box through";
    EXPECT_EQ(at(70, 20), red);
}

TEST_F(PixelTest, SpriteIndexZeroIsClearWhateverItsPaletteSays) {
    auto set = std::make_unique<WalkaboutGraphics>();
    for (int i = 0; i < 400; ++i) {
        set->frames[0].pixels[i] = i % 20 < 10 ? 0 : 1;
    }
    rpg.walkabouts.push_back(std::move(set));
    auto palette = std::make_unique<TuvoPalette>();
    // Sprite pixels pass through this palette into the master palette: pixel value 1 gives GREEN.
    // Entry 0 gets a visible colour so that drawing index 0 by mistake would show yellow instead
    // of the blue box.
    palette->entries[0] = YELLOW;
    palette->entries[1] = GREEN;
    rpg.palettes.push_back(std::move(palette));
    box(10, 10, 20, 20, BLUE, false, -60);
    gl->draw(Drawable::WALKABOUT, 10, 10, -50, 20, 20, 0, 0, 0, 0);
    EXPECT_EQ(at(10, 20), blue);
    EXPECT_EQ(at(30, 20), green);
}

TEST_F(PixelTest, BoxesFillAtFullOrHalfAlphaWithATwoPixelBorder) {
    // The red box behind gives the translucent one a known colour to mix with.
    box(10, 10, 100, 100, RED, false, -10);
    gl->draw(Drawable::BOX, 20, 20, 0, 40, 40, 1, GREEN, BLUE);
    gl->draw(Drawable::BOX, 70, 20, 0, 20, 20, 0, GREEN, BLUE);
    save("boxes");
    Rgb half = at(40, 40);
    // Alpha 128 of 255 leaves 255 * 127 / 255 = 127 of the red and adds 128 of the green; the
    // tolerance allows for rounding.
    EXPECT_NEAR(half[0], 127, 2);
    EXPECT_NEAR(half[1], 128, 2);
    EXPECT_EQ(half[2], 0);
    EXPECT_EQ(at(130, 40), green);
    // The border is centred on the box's edge at x = 20 (window pixel 20), 2 pixels wide.
    EXPECT_NE(at(17, 60), blue);
    EXPECT_EQ(at(19, 60), blue);
    EXPECT_EQ(at(20, 60), blue);
    EXPECT_NE(at(22, 60), blue);
}

TEST_F(PixelTest, CharactersAreDrawnInTheirColourWithABlackOutline) {
    rpg.font = std::make_unique<Font>();
    // Every bit is set, so the glyph fills its whole cell and the checks do not depend on the bit
    // order of a glyph.
    const unsigned char solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    decodeGlyph(rpg.font->characters['#'], solid);
    box(10, 10, 40, 40, BLUE, false, -10);
    gl->draw(Drawable::CHARACTER, 18, 18, 0, 8, 8, '#', YELLOW, 1);
    save("character");
    // The glyph covers HUD 18..26 (window 16..32); its outline HUD 17..18 and 26..27.
    EXPECT_EQ(at(24, 24), yellow);
    EXPECT_EQ(at(15, 24), black);
    EXPECT_EQ(at(33, 24), black);
    EXPECT_EQ(at(13, 24), blue);
    EXPECT_EQ(at(24, 35), blue) << "corners of the margin stay clear";
}

TEST_F(PixelTest, NumbersThatNameNothingDrawNothing) {
    addHalfClearTile();
    rpg.tilesets.at(0)->animations[0].currentTile = 150;
    gl->draw(Drawable::BACKDROP, 10, 10, -60, 320, 200, 4);
    gl->draw(Drawable::WALKABOUT, 10, 10, -50, 20, 20, 7, 0, 0, 0);
    gl->draw(Drawable::ENEMY, 10, 10, -50, 34, 34, 0, 0, 0);
    gl->draw(Drawable::MAPTILE, 10, 10, -100, 20, 20, 0, 3, 0);
    gl->draw(Drawable::MAPTILE, 10, 10, -100, 20, 20, 200, 0, 0);
    gl->draw(Drawable::CHARACTER, 10, 10, 0, 8, 8, 'A', RED, 1);
    gl->draw(Drawable::RESERVED, 10, 10, 0, 8, 8, 0, 0, 0);
    // The widest of the small pictures, 34 units, would reach pixel 68, so a grid over the first
    // 80 pixels meets them all. ASSERT stops at the first wrong pixel instead of reporting the
    // whole grid.
    for (int y = 0; y < 80; y += 7) {
        for (int x = 0; x < 80; x += 7) {
            ASSERT_EQ(at(x, y), black) << x << ", " << y;
        }
    }
}

TEST_F(PixelTest, ReplacingTheTextureManagerReleasesItsTextures) {
    addHalfClearTile();
    gl->draw(Drawable::MAPTILE, 10, 10, -100, 20, 20, 0, 0, 0);
    // The names are kept in a vector of the test's own, since the manager they came from is about
    // to be replaced.
    std::vector<int> names = gl->textureManager->textureNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(names[0])));
    gl->loadTextureManager();
    // This has to be checked before the next draw, because GL may hand a freed name out again.
    EXPECT_FALSE(glIsTexture(static_cast<GLuint>(names[0])));
    gl->draw(Drawable::MAPTILE, 10, 10, -100, 20, 20, 0, 0, 0);
    EXPECT_EQ(at(30, 20), red);
}

TEST_F(PixelTest, FormatCodesOutsideTheTableMakeNoTexture) {
    unsigned char texels[2 * 2 * 4] = {};
    // Codes 0 to 5 are valid, so 6 and -1 are the nearest ones outside. GL never gives a texture
    // the name 0, which leaves it free to mean failure.
    EXPECT_EQ(OpenGL::createTexture(texels, 2, 2, 6), 0);
    EXPECT_EQ(OpenGL::createTexture(texels, 2, 2, -1), 0);
    int name = OpenGL::createTexture(texels, 2, 2, 0);
    EXPECT_NE(name, 0);
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(name)));
}

} // namespace
