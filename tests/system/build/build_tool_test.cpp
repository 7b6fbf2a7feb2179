#include "tool_run.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

std::string rows(int count, const std::string& row) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += row + "\n";
    }
    return text;
}

// One row of 94 glyphs (codes 33 to 126), all alike.
std::string glyphRow() {
    std::string row = "..####..";
    for (int g = 1; g < 94; ++g) {
        row += " ..####..";
    }
    return row;
}

// A whole game in one file: the map block must come last, as it runs to the end of the file.
std::string smallGame() {
    return "color 0 . black 0 0 0\n"
           "color 15 w white 63 63 63\n"
           "color 64 g green 10 40 10\n"
           "color 65 s stone 30 30 30\n"
           "palette hero black white green\n"
           "glyphs 33\n" +
           rows(8, glyphRow()) +
           "tile grass scale 20\n"
           "g\n"
           "tile wall walls all scale 20\n"
           "s\n"
           "tile plank walls up down scale 20\n"
           "s\n"
           "tile water walls all scale 20\n"
           "g\n"
           "animation 1 water wait 2 next 1 wait 2 reset\n"
           "walkabout hero\n"
           "all\n" +
           rows(20, std::string(10, '1') + std::string(10, '.')) + "backdrop title scale 20\n" +
           rows(10, std::string(16, 'g')) +
           "tag open \"Door open\"\n"
           "box hello\n"
           "| Hello!\n"
           "next bye if open\n"
           "box bye\n"
           "| Bye.\n"
           "hero Robin walkabout hero palette hero\n"
           "title-backdrop title\n"
           "start field 1 2\n"
           "map field \"Field\"\n"
           "size 4 3\n"
           "edge wrap\n"
           "legend\n"
           "  , grass\n"
           "  X wall\n"
           "  = plank\n"
           "  ~ water anim 1\n"
           "ground\n"
           "  ,,,~\n"
           "  ,XX,\n"
           "  ,,,,\n"
           "middle\n"
           "  ....\n"
           "  .=..\n"
           "  ....\n"
           "door home 0 0 to field home\n"
           "npc sign 3 2 down\n"
           "  walkabout hero palette hero\n"
           "  move pace\n"
           "  speed 10\n"
           "  box hello\n"
           "  show-if not open\n";
}

// The number of the first line of `text` that contains `needle`.
int lineOf(const std::string& text, const std::string& needle) {
    std::size_t at = text.find(needle);
    EXPECT_NE(at, std::string::npos) << needle;
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

TEST(BuildTool, CompilesASmallGameThatLoadsBack) {
    ScratchFolder folder("small");
    folder.write("game.txt", smallGame());
    ToolRun run = runBuildTool(folder.path(), folder.path() / "small.rpg");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    RPG rpg;
    std::string unknown;
    loadArchive(folder.path() / "small.rpg", rpg, &unknown);
    EXPECT_EQ(unknown, "");
    ASSERT_EQ(rpg.maps.getSize(), 1u);
    Map& map = *rpg.getMap(0);
    EXPECT_STREQ(map.name, "Field");
    EXPECT_EQ(map.getEdgeMode(), 1);
    EXPECT_EQ(rpg.getStartPoint(), Point2D(20, 40));
    // The plank on the middle layer decides the walls of its cell, not the wall beneath it.
    EXPECT_EQ(map.passability.getTile(1, 1), 1 | 4);
    EXPECT_EQ(map.passability.getTile(2, 1), 15);
    EXPECT_EQ(map.tilemap.getTile(3, 0, 0), 160); // the first frame of animation 1
    EXPECT_EQ(map.tilemap.getTile(1, 1, 1), 2);
    // Tags count from 2, boxes from 1 (box 0 means "no box" to an NPC).
    ASSERT_EQ(map.npcs.size(), 1u);
    const NPC& sign = *map.npcs[0];
    EXPECT_EQ(sign.getTextbox(), 1);
    EXPECT_EQ(sign.getSpeed(), 10);
    EXPECT_EQ(sign.getMoveType(), 2);
    // A single condition is given twice, so the hidden sign does not block the way.
    EXPECT_EQ(sign.getTag1(), -2);
    EXPECT_EQ(sign.getTag2(), -2);
    EXPECT_EQ(map.npcLocations.at(0)->getID(), 0);
    EXPECT_EQ(map.npcLocations.at(0)->y, 2);
    EXPECT_EQ(rpg.getTextbox(1)->getNextTextbox(), 2);
    EXPECT_EQ(rpg.getTextbox(1)->getJumpAfterConditional(), 2);
    EXPECT_STREQ(rpg.getTextbox(1)->getLine(1), "Hello!");
    EXPECT_STREQ(rpg.tags.at(2)->getName(), "Door open");
    const DoorLocation& door = map.doors[0];
    EXPECT_TRUE(door.isEnabled());
    ASSERT_EQ(door.links.size(), 1u);
    EXPECT_EQ(door.links[0], DoorLink(0, 0, 0, 0));
    EXPECT_EQ(rpg.getTitleBackdrop(), 0);
    EXPECT_EQ(rpg.getBackdrop(0)->getPixel(0), 64);
    EXPECT_EQ(rpg.getFont()->getCharacter('A').cell(8, 3), Character::GLYPH);
}

struct BrokenSource {
    const char* what;
    const char* original; // a part of the small game ...
    const char* broken;   // ... and what it becomes
    const char* at;       // the text of the line the error points at
    const char* message;  // what the error says after "game.txt:LINE: "
};

const BrokenSource brokenSources[] = {
    {"unknown keyword", "title-backdrop title", "titel-backdrop title", "titel-backdrop",
     "unknown keyword 'titel-backdrop'"},
    {"unknown tile", "  X wall", "  X wal", "  X wal", "unknown tile 'wal'"},
    {"short layer row", "  ,XX,\n  ,,,,\nmiddle", "  ,XX\n  ,,,,\nmiddle", "  ,XX\n",
     "layer 'ground': row 2 has 3 characters, expected 4"},
    {"character not in the legend", "  ,XX,", "  ,XY,", "  ,XY,", "'Y' is not in the legend"},
    {"unknown box", "  box hello", "  box goodbye", "  box goodbye", "unknown box 'goodbye'"},
    {"line too long", "| Hello!", "| This line is far too long to fit in one box", "| This",
     "a line has 43 characters; at most 38 fit"},
    {"character without a glyph", "| Hello!", "| Hello\xc3\xa9", "| Hello",
     "the font has no glyph for byte 0xc3"},
    {"colour out of range", "green 10 40 10", "green 10 64 10", "green 10 64",
     "64 is out of range (0 to 63)"},
    {"door to nowhere", "to field home", "to field nowhere", "to field nowhere",
     "unknown door 'field/nowhere'"},
    {"start outside the map", "start field 1 2", "start field 9 2", "start field 9",
     "the start tile lies outside map 'field'"},
    {"art colour unknown", "tile grass scale 20\ng", "tile grass scale 20\nq", "\nq\n",
     "no colour is drawn with 'q'"},
    {"sprite without a frame", "walkabout hero\nall\n", "walkabout hero\nup 0\n", "walkabout hero",
     "walkabout 'hero' has no frame up 1"},
    {"undeclared zone", "door home", "zones\n  ....\n  ..z.\n  ....\ndoor home", "  ..z.",
     "'z' is not a declared zone"},
    {"animation outside the tiles", "  ~ water anim 1", "  ~ grass anim 1", "  ~ grass",
     "tile 'grass' is not within 48 tiles after animation 1's start"},
};

class BrokenGame : public testing::TestWithParam<BrokenSource> {};

TEST_P(BrokenGame, IsReportedAtItsLineAndWritesNoArchive) {
    const BrokenSource& c = GetParam();
    std::string text = smallGame();
    std::size_t at = text.find(c.original);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen(c.original), c.broken);
    ScratchFolder folder("broken");
    folder.write("game.txt", text);

    std::filesystem::path output = folder.path() / "broken.rpg";
    ToolRun run = runBuildTool(folder.path(), output);
    EXPECT_EQ(run.exitCode, 1);
    // A needle that starts with a line end names the line after it.
    int line = lineOf(text, c.at) + (c.at[0] == '\n' ? 1 : 0);
    std::string where = (folder.path() / "game.txt").string() + ":" + std::to_string(line) + ": ";
    EXPECT_EQ(run.errors, where + c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists(output));
}

INSTANTIATE_TEST_SUITE_P(Mistakes, BrokenGame, testing::ValuesIn(brokenSources),
                         [](const testing::TestParamInfo<BrokenSource>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

TEST(BuildTool, NamesAMissingIncludedFileWhereItIsIncluded) {
    ScratchFolder folder("include");
    std::string text = smallGame();
    text.insert(text.find("hero Robin"), "include parts/missing.txt\n");
    folder.write("game.txt", text);
    ToolRun run = runBuildTool(folder.path(), folder.path() / "include.rpg");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, (folder.path() / "game.txt").string() + ":" +
                              std::to_string(lineOf(text, "include parts")) + ": " +
                              (folder.path() / "parts/missing.txt").string() + " does not exist\n");
}

TEST(BuildTool, AFailedBuildLeavesTheOldArchiveAsItWas) {
    ScratchFolder folder("keep");
    std::string text = smallGame();
    text.replace(text.find("tag open"), 8, "tga open");
    folder.write("game.txt", text);
    folder.write("old.rpg", "an older archive");

    ToolRun run = runBuildTool(folder.path(), folder.path() / "old.rpg");
    EXPECT_EQ(run.exitCode, 1);
    std::ifstream in(folder.path() / "old.rpg");
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "an older archive");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++files;
    }
    EXPECT_EQ(files, 2); // no half-written archive beside it
}

TEST(BuildTool, ReportsAMissingGameFileAndBadArguments) {
    ScratchFolder folder("empty");
    ToolRun run = runBuildTool(folder.path(), folder.path() / "none.rpg");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, (folder.path() / "game.txt").string() + ": does not exist\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "none.rpg"));

    int status = std::system((std::string("'") + RPGPLAY_BUILD_TOOL + "' 2> /dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// Writes a 320 x 200 PNG: the top row white, everything else green, with one pixel `odd`.
void writeBackdropPng(const std::filesystem::path& path, unsigned char oddRed) {
    std::vector<unsigned char> rgba(320 * 200 * 4);
    for (int i = 0; i < 320 * 200; ++i) {
        bool top = i < 320;
        unsigned char* p = &rgba[static_cast<std::size_t>(i) * 4];
        p[0] = top ? 255 : 40;
        p[1] = top ? 255 : 160;
        p[2] = top ? 255 : 40;
        p[3] = 255;
    }
    rgba[(5 * 320 + 7) * 4] = oddRed;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 320;
    image.height = 200;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, path.string().c_str(), 0, rgba.data(), 0, nullptr));
}

TEST(BuildTool, ReadsBackdropsFromPngAndRejectsColoursOutsideThePalette) {
    ScratchFolder folder("png");
    std::string text = smallGame();
    std::string scaled = "backdrop title scale 20\n" + rows(10, std::string(16, 'g'));
    text.replace(text.find(scaled), scaled.size(), "backdrop title png title.png\n");
    folder.write("game.txt", text);

    writeBackdropPng(folder.path() / "title.png", 40); // the odd pixel is green too
    ToolRun run = runBuildTool(folder.path(), folder.path() / "png.rpg");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    RPG rpg;
    std::string unknown;
    loadArchive(folder.path() / "png.rpg", rpg, &unknown);
    ASSERT_NE(rpg.getBackdrop(0), nullptr);
    EXPECT_EQ(rpg.getBackdrop(0)->getPixel(199 * 320), 15); // top left: white
    EXPECT_EQ(rpg.getBackdrop(0)->getPixel(0), 64);         // bottom left: green

    writeBackdropPng(folder.path() / "title.png", 200);
    std::filesystem::remove(folder.path() / "png.rpg");
    run = runBuildTool(folder.path(), folder.path() / "png.rpg");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, (folder.path() / "game.txt").string() + ":" +
                              std::to_string(lineOf(text, "backdrop title png")) +
                              ": title.png: pixel (7, 5) has colour #c8a028, which is not in the "
                              "palette\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "png.rpg"));
}

// A map of 7 tiles or fewer with a ground layer alone: the layers the player draws over it are
// empty, not read from the next lump's name.
TEST(BuildTool, ATinyMapHasEmptyDrawnLayers) {
    ScratchFolder folder("tiny");
    std::string text = smallGame();
    text.replace(text.find("start field 1 2"), 15, "start field 1 1");
    text.erase(text.find("map field"));
    text += "map field \"Field\"\n"
            "size 2 2\n"
            "legend\n"
            "  , grass\n"
            "ground\n"
            "  ,,\n"
            "  ,,\n";
    folder.write("game.txt", text);
    ToolRun run = runBuildTool(folder.path(), folder.path() / "tiny.rpg");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    RPG rpg;
    std::string unknown;
    loadArchive(folder.path() / "tiny.rpg", rpg, &unknown);
    ASSERT_NE(rpg.getMap(0), nullptr);
    const Tilemap& tilemap = rpg.getMap(0)->tilemap;
    ASSERT_GE(tilemap.getUpperLayerCount(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(tilemap.getTile(x, y, 1), 0) << x << "," << y;
            EXPECT_EQ(tilemap.getTile(x, y, 2), 0) << x << "," << y;
        }
    }
}

} // namespace
