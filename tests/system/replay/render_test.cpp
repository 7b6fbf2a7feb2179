// Pictures of generated games, checked tile by tile against the colours their pictures hold,
// and the render tool's exit statuses.

#include "data/archive_writer.hpp"
#include "game_pictures.hpp"
#include "picture_marks.hpp"
#include "pictures/color.hpp"
#include "support/program_run.hpp"
#include "ui/ui_fixture.hpp"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <cstring>

namespace {

using namespace ui_test;
using Rgba = std::array<int, 4>;

// The 8-bit colour of master palette entry `index` of the fixture's palette.
Rgba colourOf(int index) {
    // The formula gives each index from 0 to 255 its own 6-bit triple: two indices with the same
    // remainder by 64 differ in index / 4. Index 200, for instance, has the components 8, 50 and
    // 55. A wrong tile or palette entry thus shows as a wrong colour.
    return {widenComponent(index % 64), widenComponent((index / 4) % 64),
            widenComponent(63 - index % 64), 255};
}

Rgba pixel(const RgbaImage& image, int x, int y) {
    const unsigned char* p = image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// A walkabout set whose every pixel is 4-bit index 1, and a palette that makes index 1
// master colour `colour`.
void addSolidSprite(RPG& rpg, int colour) {
    // Set and palette are each appended, so they take the next free numbers in their lists. The
    // colour must lie in 0 to 255, since the cast drops higher bits.
    auto set = std::make_unique<WalkaboutGraphics>();
    for (PaletteGraphics& frame : set->frames) {
        std::fill(frame.pixels.begin(), frame.pixels.end(), 1);
    }
    rpg.walkabouts.push_back(std::move(set));
    auto palette = std::make_unique<TuvoPalette>();
    palette->entries[1] = static_cast<unsigned char>(colour);
    rpg.palettes.push_back(std::move(palette));
}

// Fills one of the map's existing slots; npc is the position in map.npcs and replaces the -1 that
// tiledGame left there. Placing again in the same slot moves the figure instead of adding one.
void place(Map& map, int slot, int npc, int x, int y) {
    NPCLocation& placement = *map.npcLocations[static_cast<unsigned>(slot)];
    placement.setID(static_cast<short>(npc));
    placement.setX(static_cast<short>(x));
    placement.setY(static_cast<short>(y));
    placement.setDirection(2);
}

// A game whose map 1 is 37 x 23 tiles: tile (x, y) shows tileset tile (x + 16 y) mod 160, whose
// pixels are all master colour tile + 1 but for its bottom-left pixel, index 0.
std::unique_ptr<RPG> tiledGame() {
    auto rpg = smallGame(12, 9);
    addMap(*rpg, 37, 23);
    for (unsigned slot = 0; slot < NPCLocationList::slotCount; ++slot) {
        rpg->maps[1]->npcLocations[slot]->setID(-1);
    }
    return rpg;
}

// Repeats every ten rows, as 16 * 10 is 160: tile (18, 10) gives 178 mod 160 = 18, the same as
// (18, 0). Callers add 1 to get the master colour.
int baseTile(int x, int y) {
    return (x + 16 * y) % 160;
}

TEST(WholeMap, EveryTileShowsItsOwnColoursAtTwentyPixelsATile) {
    auto rpg = tiledGame();
    RgbaImage image;
    std::string problem;
    ASSERT_TRUE(renderWholeMap(*rpg, 1, image, &problem)) << problem;
    ASSERT_EQ(image.width, 37 * 20);
    ASSERT_EQ(image.height, 23 * 20);
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            const Rgba tile = colourOf(baseTile(x, y) + 1);
            ASSERT_EQ(pixel(image, x * 20 + 10, y * 20 + 10), tile) << x << ", " << y;
            // The top-right corner pixel would take a neighbour's colour if the tiles were placed
            // one pixel too far left or down.
            ASSERT_EQ(pixel(image, x * 20 + 19, y * 20), tile) << x << ", " << y;
            // The picture's pixel 0 is its bottom-left one; on the ground it is opaque.
            ASSERT_EQ(pixel(image, x * 20, y * 20 + 19), colourOf(0)) << x << ", " << y;
        }
    }
}

TEST(WholeMap, LayersAndFiguresOverlapAsInTheWindow) {
    auto rpg = tiledGame();
    Map& map = *rpg->maps[1];
    setUpper(map, 1, 2, 2, 40); // middle layer over the ground
    setUpper(map, 2, 4, 4, 50); // overhead, in front of the NPC below it
    addSolidSprite(*rpg, 200);
    addNPC(map, 0, 0);
    place(map, 0, 0, 3, 3);
    place(map, 1, 0, 4, 4);
    place(map, 2, 0, 5, 5);
    map.passability.row(5)[5] = 0x80;      // this ground tile stands in front of figures
    // Pushed after the NPC from addNPC, so this one is number 1, which the call for slot 3 below
    // refers to.
    auto hidden = std::make_unique<NPC>(); // shows only while tag 2 is on
    hidden->tag1 = 2;
    map.npcs.push_back(std::move(hidden));
    place(map, 3, 1, 6, 6);

    RgbaImage image;
    std::string problem;
    ASSERT_TRUE(renderWholeMap(*rpg, 1, image, &problem)) << problem;
    struct Case {
        int x, y;
        Rgba colour;
        const char* why;
    } cases[] = {
        {2, 2, colourOf(41), "the middle tile covers the ground"},
        {3, 3, colourOf(200), "the NPC stands on its tile"},
        {4, 4, colourOf(51), "the overhead tile hides the NPC"},
        {5, 5, colourOf(baseTile(5, 5) + 1), "a front ground tile hides the NPC"},
        {6, 6, colourOf(200), "an NPC shown only while its tag is on is drawn too"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pixel(image, c.x * 20 + 10, c.y * 20 + 10), c.colour) << c.why;
    }
    // The NPC with a show-if condition is framed, the others are not.
    const Rgba magenta = {255, 0, 255, 255};
    // The frame lies on the tile's outermost pixels: (120, 130) is on the left edge and (139, 139)
    // is the bottom-right corner, while the centre checked above keeps the sprite's colour.
    EXPECT_EQ(pixel(image, 6 * 20, 6 * 20 + 10), magenta);
    EXPECT_EQ(pixel(image, 6 * 20 + 19, 6 * 20 + 19), magenta);
    EXPECT_NE(pixel(image, 3 * 20, 3 * 20 + 10), magenta);
    // The middle tile's index 0 pixel is clear: the ground shows through.
    EXPECT_EQ(pixel(image, 2 * 20, 2 * 20 + 19), colourOf(0));
}

// The grid darkens tile edges, more every 5 tiles, and labels every fifth tile with X,Y; a
// scale makes each pixel a square, within the picture size bound.
TEST(PictureMarks, GridLabelsAndScale) {
    // Six by two tiles, wide enough to hold column 5, where the darker edge and the second label
    // fall. The edge checks use row 30, inside the second tile row, so that they meet no
    // horizontal line.
    RgbaImage image(120, 40, {100, 100, 100, 255});
    drawTileGrid(image, 20);
    const Rgba grey = {100, 100, 100, 255};
    EXPECT_EQ(pixel(image, 10, 30), grey) << "inside a tile";
    EXPECT_LT(pixel(image, 40, 30)[0], 100) << "a tile's left edge";
    EXPECT_LT(pixel(image, 100, 30)[0], pixel(image, 40, 30)[0]) << "every fifth edge darker";
    EXPECT_EQ(pixel(image, 1, 1), (Rgba{0, 0, 0, 255})) << "the label's box";
    EXPECT_EQ(pixel(image, 2, 2), (Rgba{255, 255, 255, 255})) << "the top of its 0";
    EXPECT_EQ(pixel(image, 102, 2), (Rgba{255, 255, 255, 255})) << "5,0 at column 5";

    RgbaImage two(2, 1, {10, 20, 30, 255});
    two.at(1, 0)[0] = 99;
    std::string problem;
    // With scale 3, source pixel 0 covers columns 0 to 2 and source pixel 1 columns 3 to 5; the
    // two colour checks take the last pixel of the first square and the top-left one of the
    // second.
    ASSERT_TRUE(scalePicture(two, 3, &problem)) << problem;
    ASSERT_EQ(two.width, 6);
    ASSERT_EQ(two.height, 3);
    EXPECT_EQ(pixel(two, 2, 2)[0], 10);
    EXPECT_EQ(pixel(two, 3, 0)[0], 99);

    RgbaImage huge; // its size alone is looked at
    // 2^14 by 2^13 is 2^27 pixels, within the bound, but scaling by 2 makes 2^29, past 2^28 =
    // 268435456. The pixel buffer stays unfilled, so the refusal must come before any pixel is
    // read, and must leave the size alone.
    huge.width = 1 << 14;
    huge.height = 1 << 13;
    EXPECT_FALSE(scalePicture(huge, 2, &problem));
    EXPECT_EQ(huge.width, 1 << 14);
    EXPECT_NE(problem.find("more than 268435456"), std::string::npos) << problem;
}

TEST(GamePictures, NumbersThatNameNothingSayWhatTheGameHas) {
    auto rpg = tiledGame();
    RgbaImage image;
    std::string problem;
    EXPECT_FALSE(renderWholeMap(*rpg, 2, image, &problem));
    EXPECT_EQ(problem, "no map 2: the game has maps 0 to 1");
    EXPECT_FALSE(renderWholeMap(*rpg, -1, image, &problem));
    // Number 2 now exists, so the same call gets past the range check and stops at the size: 1000
    // * 800 tiles of 400 pixels each are 320000000.
    addMap(*rpg, 1000, 800, 0);
    EXPECT_FALSE(renderWholeMap(*rpg, 2, image, &problem));
    EXPECT_EQ(problem, "map 2 is 1000 x 800 tiles: its picture would have more than 268435456 "
                       "pixels");
    EXPECT_FALSE(renderBackdrop(*rpg, 0, image, &problem));
    EXPECT_EQ(problem, "no backdrop 0: the game has no backdrops");
    EXPECT_FALSE(renderTileset(*rpg, 1, image, &problem));
    EXPECT_EQ(problem, "no tileset 1: the game has only tilesets 0");
    EXPECT_FALSE(renderSprites(*rpg, SpriteKind::WALKABOUT, 0, 0, image, &problem));
    EXPECT_EQ(problem, "no walkabout sprite set 0: the game has no walkabout sprite sets");
    EXPECT_FALSE(renderSprites(*rpg, SpriteKind::ENEMY_LARGE, 0, 0, image, &problem));
}

TEST(GamePictures, SheetsHoldEveryTileAndFrameClearWhereIndexZeroIs) {
    auto rpg = tiledGame();
    addSolidSprite(*rpg, 77);
    rpg->walkabouts[0]->frames[5].pixels[0] = 0;
    RgbaImage tiles;
    std::string problem;
    ASSERT_TRUE(renderTileset(*rpg, 0, tiles, &problem)) << problem;
    ASSERT_EQ(tiles.width, 320);
    ASSERT_EQ(tiles.height, 200);
    for (int t = 0; t < 160; ++t) {
        // Sixteen tiles a row: tile 37 is in column 5, row 2, and is read at (107, 47).
        ASSERT_EQ(pixel(tiles, (t % 16) * 20 + 7, (t / 16) * 20 + 7), colourOf(t + 1)) << t;
        // In the sheet index 0 has alpha 0, whereas the same pixel drawn as ground in a whole map
        // is opaque.
        ASSERT_EQ(pixel(tiles, (t % 16) * 20, (t / 16) * 20 + 19)[3], 0) << t;
    }
    RgbaImage frames;
    ASSERT_TRUE(renderSprites(*rpg, SpriteKind::WALKABOUT, 0, 0, frames, &problem)) << problem;
    ASSERT_EQ(frames.width, 8 * 20);
    ASSERT_EQ(frames.height, 20);
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(pixel(frames, f * 20 + 10, 10), colourOf(77)) << f;
    }
    EXPECT_EQ(pixel(frames, 5 * 20, 19)[3], 0) << "index 0 of frame 5 (right, frame 1) is clear";
}

// Runs the render tool as a separate program on a fresh archive of tiledGame for each test, and
// judges it by exit status, output text and the PNG it leaves.
class RenderTool : public ::testing::Test {
  protected:
    void SetUp() override {
        auto rpg = tiledGame();
        ArchiveWriter archive;
        addGame(archive, *rpg, "TILED");
        std::string error;
        ASSERT_TRUE(archive.writeFile(archivePath, &error)) << error;
    }

    // Must stay ahead of archivePath, whose initialiser uses it; members are initialised in the
    // order of declaration.
    TempFolder folder{"render"};
    std::string archivePath = (folder / "tiled.rpg").string();
};

// The PNG's RGBA pixels, top row first.
RgbaImage readPng(const std::string& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    RgbaImage image;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        // A failed open gives back an unfilled image without a message, so a test notices it only
        // by its own checks of size or pixels.
        return image;
    }
    // The format is set after the header is read, which fills in the file's own, and before
    // PNG_IMAGE_SIZE, which depends on it: at four bytes a pixel, 640 x 400 need 1024000 bytes.
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr);
    return image;
}

TEST_F(RenderTool, DrawsTheWindowsPictureWithoutADisplay) {
    // Child processes inherit the environment, so the tool gets no X server from it. The variable
    // stays unset for the rest of this test process.
    unsetenv("DISPLAY");
    const std::string out = (folder / "screen.png").string();
    ProgramRun run = runProgram(
        RPGPLAY_RENDER, {archivePath, "--screen", "--map", "1", "--at", "5", "5", "-o", out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    RgbaImage screen = readPng(out);
    ASSERT_EQ(screen.width, 640);
    ASSERT_EQ(screen.height, 400);
    // The party stands on tile (5, 5) at the centre, 300..340 by 180..220 in window pixels (each
    // picture pixel doubled); the tiles around it follow.
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            // dx = -4, dy = -3 reads pixel (160, 80) and expects tile (1, 2), number 33, in colour
            // 34. The game has no walkabout sets, so the ground shows at the centre as well.
            EXPECT_EQ(pixel(screen, 320 + 40 * dx, 200 + 40 * dy),
                      colourOf(baseTile(5 + dx, 5 + dy) + 1))
                << dx << ", " << dy;
        }
    }
    ProgramRun far = runProgram(
        RPGPLAY_RENDER, {archivePath, "--screen", "--map", "1", "--at", "37", "0", "-o", out});
    EXPECT_EQ(far.exitCode, 2);
    EXPECT_NE(far.err.find("tile 37 0 is not on map 1, which is 37 x 23 tiles"), std::string::npos)
        << far.err;
    ProgramRun zoom = runProgram(
        RPGPLAY_RENDER, {archivePath, "--screen", "--map", "1", "--zoom", "2.5", "-o", out});
    EXPECT_EQ(zoom.exitCode, 2);
    EXPECT_NE(zoom.err.find("from 0.2 to 2.3"), std::string::npos) << zoom.err;
}

// Without --at the party stands where the game would bring it, and the tool says where; a map
// smaller than the window is shown at the player's zoom, as the player shows it.
TEST_F(RenderTool, PutsThePartyWhereTheGameWouldAndSaysWhere) {
    const std::string out = (folder / "screen.png").string();
    ProgramRun start =
        runProgram(RPGPLAY_RENDER, {archivePath, "--screen", "--map", "0", "-o", out});
    ASSERT_EQ(start.exitCode, 0) << start.err;
    EXPECT_EQ(start.out, "rpgplay-render: map 0 without --at: the party stands on the start "
                         "tile, 5 3\n");
    ProgramRun middle =
        runProgram(RPGPLAY_RENDER, {archivePath, "--screen", "--map", "1", "-o", out});
    ASSERT_EQ(middle.exitCode, 0) << middle.err;
    EXPECT_EQ(middle.out, "rpgplay-render: map 1 without --at: the party stands on the middle "
                          "of the map (it has no door), 18 11\n");
    RgbaImage screen = readPng(out);
    // One tile is 40 window pixels, so this point, 40 above the centre, lies on the tile above the
    // party.
    EXPECT_EQ(pixel(screen, 320, 160), colourOf(baseTile(18, 10) + 1));
}

TEST_F(RenderTool, ScalesEveryKindOfPicture) {
    const std::string out = (folder / "scaled.png").string();
    // A second archive is needed because the fixture's game has no walkabout set to draw.
    const std::string withSprite = (folder / "sprite.rpg").string();
    {
        auto rpg = tiledGame();
        addSolidSprite(*rpg, 200);
        ArchiveWriter archive;
        addGame(archive, *rpg, "SPRITE");
        std::string error;
        ASSERT_TRUE(archive.writeFile(withSprite, &error)) << error;
    }
    // Expected sizes are the unscaled ones times the scale: the map's 740 x 460 doubled, the
    // window's 640 x 400 doubled, the tileset's 320 x 200 by 3 and the eight frames' 160 x 20 by
    // 8.
    struct Case {
        std::initializer_list<std::string> arguments;
        int width, height;
    } cases[] = {
        {{archivePath, "--map", "1", "--scale", "2", "--grid", "-o", out}, 37 * 40, 23 * 40},
        {{archivePath, "--screen", "--map", "1", "--scale", "2", "-o", out}, 1280, 800},
        {{archivePath, "--tileset", "0", "--scale", "3", "-o", out}, 16 * 60, 10 * 60},
        {{withSprite, "--sprites", "walkabout", "0", "--scale", "8", "-o", out}, 8 * 160, 160},
    };
    for (const Case& c : cases) {
        ProgramRun run = runProgram(RPGPLAY_RENDER, c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        RgbaImage image = readPng(out);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
    }
    // Scale 9 is turned down for itself: 6660 x 4140 pixels would be well within the picture size
    // bound. The grid is likewise refused together with --screen, though the first case above
    // takes it with --map.
    EXPECT_EQ(
        runProgram(RPGPLAY_RENDER, {archivePath, "--map", "1", "--scale", "9", "-o", out}).exitCode,
        2);
    EXPECT_EQ(
        runProgram(RPGPLAY_RENDER, {archivePath, "--screen", "--map", "1", "--grid", "-o", out})
            .exitCode,
        2);
}

TEST_F(RenderTool, WritesThePngAndSaysWhyWhenItCannot) {
    const std::string out = (folder / "map.png").string();
    ProgramRun ok = runProgram(RPGPLAY_RENDER, {archivePath, "--map", "1", "-o", out});
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, out.c_str()));
    EXPECT_EQ(png.width, 37u * 20);
    EXPECT_EQ(png.height, 23u * 20);
    // Only the header was read, and without a finishing call the reader has to be freed by hand.
    png_image_free(&png);

    // Status 2 covers requests and input the tool cannot use, a missing archive included; 1 is for
    // a picture that cannot be written. The text in says need only be a part of the error output.
    struct Case {
        std::initializer_list<std::string> arguments;
        int status;
        const char* says;
    } cases[] = {
        {{archivePath, "--map", "7", "-o", out}, 2, "no map 7: the game has maps 0 to 1"},
        {{archivePath, "--sprites", "hero", "0", "-o", out}, 2, "no sprite kind hero"},
        {{archivePath, "--map", "1", "-o", (folder / "no/such/folder.png").string()},
         1,
         "cannot write"},
        {{(folder / "missing.rpg").string(), "--map", "0", "-o", out}, 2, "cannot open"},
        {{archivePath, "-o", out}, 2, "say what to draw"},
        {{archivePath, "--map", "1"}, 2, "--output is required"},
        {{archivePath, "--backdrop", "0", "--map", "1", "-o", out}, 2, "excludes"},
    };
    for (const Case& c : cases) {
        ProgramRun run = runProgram(RPGPLAY_RENDER, c.arguments);
        EXPECT_EQ(run.exitCode, c.status) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

} // namespace
