/*
 * Checks a source-to-archive build tool from outside, by its exit code, its error text and the
 * archive it leaves. The usual path takes the texts of a small game, replaces parts of them in
 * memory, writes them to a scratch folder and runs the tool on that folder. Good builds are loaded
 * back into an RPG and read value by value; faulty ones are compared with errors of the form
 * FILE:LINE:COLUMN. Expected lines are looked up in the changed texts, so replacements must come
 * before both the lookup and the writing. Two tables of mistakes drive the parameterised tests.
 */
#include "small_game.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

// The expected values follow from the small game's sources, so changing those sources can mean
// changing these numbers too.
TEST(BuildTool, CompilesASmallGameThatLoadsBack) {
    ScratchFolder folder("small");
    writeSources(folder, smallGame());
    ToolRun run = runBuildTool(folder.path(), folder.path() / "small.rpg");
    // ASSERT rather than EXPECT: after a failed build there is no archive to load, and the tool's
    // own errors explain why.
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    RPG rpg;
    std::string unknown;
    loadArchive(folder.path() / "small.rpg", rpg, &unknown);
    EXPECT_EQ(unknown, "");
    ASSERT_EQ(rpg.maps.getSize(), 2u);
    Map& map = *rpg.getMap(0);
    EXPECT_STREQ(map.name, "Field");
    EXPECT_EQ(map.getEdgeMode(), 1);
    // The sources start the player on tile (1, 2); with 20 pixels to a tile that is (20, 40).
    EXPECT_EQ(rpg.getStartPoint(), Point2D(20, 40));
    // The plank on the middle layer decides the walls of its cell, not the wall beneath it.
    EXPECT_EQ(map.passability.getTile(1, 1), 1 | 4);
    // The ground row `,XX,` puts the wall tile at both (1, 1) and (2, 1). Here the wall's own four
    // sides count, 1 + 2 + 4 + 8 = 15, whereas the plank's up and down give 1 + 4 = 5.
    EXPECT_EQ(map.passability.getTile(2, 1), 15);
    EXPECT_EQ(map.tilemap.getTile(3, 0, 0), 160); // the first frame of animation 1
    EXPECT_EQ(map.tilemap.getTile(1, 1, 1), 2);
    // Tags count from 2, boxes from 1 (box 0 means "no box" to an NPC).
    ASSERT_EQ(map.npcs.size(), 1u);
    const NPC& sign = *map.npcs[0];
    EXPECT_EQ(sign.getTextbox(), 1);
    EXPECT_EQ(sign.getSpeed(), 10);
    // The sources say `move pace`; counting stand, wander, pace from 0 makes it 2.
    EXPECT_EQ(sign.getMoveType(), 2);
    // A single condition is given twice, so the hidden sign does not block the way.
    EXPECT_EQ(sign.getTag1(), -2);
    // The condition is `show-if not open`: open is tag 2, and `not` turns it into -2.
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
    EXPECT_EQ(door.links[0], DoorLink(0, 1, 0, 0));
    EXPECT_EQ(map.zones.getTile(3, 1), 1); // formation set 0, plus one
    EXPECT_EQ(rpg.getTextbox(2)->getEnemyFormation(), 0);
    EXPECT_EQ(rpg.getTextbox(2)->getBattleConditional(), 2);
    EXPECT_EQ(rpg.getTitleBackdrop(), 0);
    EXPECT_EQ(rpg.getBackdrop(0)->getPixel(0), 64);
    EXPECT_EQ(rpg.getFont()->getCharacter('A').cell(8, 3), Character::GLYPH);
}

struct BrokenSource {
    const char* what;
    const char* original;            // a part of the small game ...
    const char* broken;              // ... and what it becomes
    const char* at;                  // the text of the line the error points at
    // Counted from 1 and from the start of the whole line, even when `at` matches further in: in `
    // box goodbye` the name begins at 7.
    int column;                      // where on that line
    const char* message;             // what the error says after "FILE:LINE:COLUMN: "
    const char* original2 = nullptr; // a second change, for mistakes that take two
    const char* broken2 = nullptr;
};

// The changes are chosen to leave one error and no more. Where a broken legend line takes away X,
// the second change also takes X out of the ground row `,XX,`, since its use would otherwise be a
// second mistake. Needles in `at` carry line ends where a shorter text could match too early: `
// ,XX\n` skips the full-length row, and `\nq\n` finds the row holding q alone. Sizes in the
// messages follow from the sources: 200 pixels at scale 20 need 200 / 20 = 10 rows.
const BrokenSource brokenSources[] = {
    {"misspelt keyword", "title-backdrop title", "titel-backdrop title", "titel-backdrop", 1,
     "unknown keyword 'titel-backdrop'; did you mean 'title-backdrop'?"},
    {"unknown keyword", "title-backdrop title\n", "title-backdrop title\nscenery title\n",
     "scenery", 1,
     "unknown keyword 'scenery'; use include, title, about, title-backdrop, start, hero, "
     "tag, item, shop, color, palette, glyphs, tile, animation, walkabout, backdrop, enemy, "
     "formation, "
     "formation-set, box, map, lump-prefix, archive-name, count, carry, lump, lump-hex, "
     "lump-bytes, lumps, tail or layout"},
    {"misspelt map setting", "edge wrap", "egde wrap", "egde", 1,
     "unknown map setting 'egde'; did you mean 'edge'?"},
    {"unknown map setting", "edge wrap", "border wrap", "border", 1,
     "unknown map setting 'border'; use size, edge, foot-offset, npcs, legend, ground, middle, "
     "overhead, zones, zone, door or npc"},
    {"misspelt tile", "  X wall", "  X wal", "  X wal", 5,
     "unknown tile 'wal'; did you mean 'wall'?"},
    {"short layer row", "  ,XX,\n  ,,,,\nmiddle", "  ,XX\n  ,,,,\nmiddle", "  ,XX\n", 3,
     "layer 'ground': row 2 has 3 characters, expected 4"},
    {"missing layer row", "  ,,,,\nmiddle", "middle", "ground", 1,
     "layer 'ground' has 2 rows, but the map's size needs 3"},
    {"missing tile row", "scale 20\ng\ntile wall", "scale 20\ntile wall", "tile grass", 1,
     "tile 'grass' has 0 rows, but 20 pixels at scale 20 need 1"},
    {"missing backdrop row", "gggggggggggggggg\npalette slime", "palette slime", "backdrop title",
     1, "backdrop 'title' has 9 rows, but 200 pixels at scale 20 need 10"},
    {"character not in the legend", "  ,XX,", "  ,XY,", "  ,XY,", 5, "'Y' is not in the legend"},
    {"comment character in the legend", "  X wall", "  # wall", "  ,##,", 4,
     "'#' is not in the legend; # starts a comment, so write it in quotes: \"#\" TILE", "  ,XX,",
     "  ,##,"},
    {"text character in the legend", "  X wall", "  | wall", "  | wall", 3,
     "a legend line that starts with | is a text line: write the character in quotes, \"|\" TILE",
     "  ,XX,", "  ,,,,"},
    {"space in the legend", "  X wall", "  \" \" wall", "wall", 3,
     "a grid character is one printable character other than a space; not ' '", "  ,XX,", "  ,,,,"},
    {"wide character in the legend", "  X wall", "  \xc3\xa9 wall", "wall", 3,
     "a grid character is one printable character other than a space; not '\xc3\xa9'", "  ,XX,",
     "  ,,,,"},
    {"unknown box", "  box hello", "  box goodbye", "  box goodbye", 7, "unknown box 'goodbye'"},
    {"line too long", "| Hello!", "| This line is far too long to fit in one box", "| This", 1,
     "a line has 43 characters; at most 38 fit"},
    {"character without a glyph", "| Hello!", "| Hello\xc3\xa9", "| Hello", 1,
     "the font has no glyph for byte 0xc3"},
    {"colour out of range", "green 10 40 10", "green 10 64 10", "green 10 64", 21,
     "64 is out of range (0 to 63)"},
    {"too many palette colours", "palette slime black green",
     "palette slime black green black green black green black green black green black green "
     "black green black green black",
     "palette slime", 1, "a palette has at most 16 colours"},
    {"too many animation operations", "animation 1 water wait 2 next 1 wait 2 reset",
     "animation 1 water wait 2 next 1 wait 2 next 1 wait 2 next 1 wait 2 next 1 wait 2 reset",
     "animation 1", 1, "an animation has at most 9 operations"},
    {"too many formations in a set", "frequency 10 slimes",
     "frequency 10 slimes slimes slimes slimes slimes slimes slimes slimes slimes slimes slimes "
     "slimes slimes slimes slimes slimes slimes slimes slimes slimes slimes",
     "formation-set", 1, "a formation set names at most 20 formations"},
    {"third choice", "choice2 \"Leave\"", "choice2 \"Leave\"\nchoice1 \"Stay\"", "choice1 \"Stay\"",
     1, "'choice1' is already given at {choice1 \"Open\"}"},
    {"unknown move type", "  move pace", "  move dance", "  move dance", 8,
     "'dance' is not a move type; use stand, wander, pace, clockwise, counter-clockwise, random "
     "or in-place, or a number 0 to 8"},
    {"unknown activation", "  speed 10", "  activation talk", "  activation talk", 14,
     "'talk' is not an activation; use use, step-on or inert"},
    {"unknown speed", "  speed 10", "  speed 3", "  speed 3", 9,
     "'3' is not a speed; use 0, 1, 2, 4, 5 or 10"},
    {"unknown direction", "npc sign 3 2 down", "npc sign 3 2 south", "npc sign", 14,
     "'south' is not a direction; use up, right, down or left"},
    {"misspelt direction", "npc sign 3 2 down", "npc sign 3 2 dwon", "npc sign", 14,
     "'dwon' is not a direction; did you mean 'down'?"},
    {"unknown edge", "edge wrap", "edge loop", "edge loop", 6,
     "'loop' is not an edge; use stop, wrap or tile"},
    {"unknown wall side", "tile plank walls up down", "tile plank walls up down north",
     "tile plank", 26, "'north' is not a tile option; use at, scale, walls or front"},
    {"door to nowhere", "to hut out", "to hut nowhere", "to hut nowhere", 22,
     "unknown door 'hut/nowhere'"},
    {"start outside the map", "start field 1 2", "start field 9 2", "start field 9", 1,
     "the start tile lies outside map 'field'"},
    {"art colour unknown", "tile grass scale 20\ng", "tile grass scale 20\nq", "\nq\n", 1,
     "no colour is drawn with 'q'"},
    {"sprite without a frame", "walkabout hero\nall\n", "walkabout hero\nup 0\n", "walkabout hero",
     1, "walkabout 'hero' has no frame up 1"},
    {"undeclared zone", "  ...z", "  ..y.", "  ..y.", 5, "'y' is not a declared zone"},
    {"animation outside the tiles", "  ~ water anim 1", "  ~ grass anim 1", "  ~ grass", 5,
     "tile 'grass' is not within 48 tiles after animation 1's start"},
    {"too many stats", "hero Robin walkabout hero palette hero\n",
     "hero Robin walkabout hero palette hero\nstats 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 "
     "19 20 21 22 23 24 25 26 27 28 29 30 31 32 33\n",
     "stats 1 2", 1, "hero 'Robin' has 32 stats"},
    {"stats given twice", "hero Robin walkabout hero palette hero\n",
     "hero Robin walkabout hero palette hero\nstats 1\nspell-list 1 \"Fire\"\nstats 2\n", "stats 2",
     1, "'stats' is already given at {stats 1}"},
    {"flag out of range", "hero Robin walkabout hero palette hero\n",
     "hero Robin walkabout hero palette hero\nitem \"Potion\" \"Heals\"\n  flags 3 88\n", "flags 3",
     11, "88 is out of range (0 to 87)"},
    {"misspelt keyword in a block", "palette slime black green", "palete slime black green",
     "palete slime", 1, "unknown keyword 'palete'; did you mean 'palette'?"},
    {"stat out of range", "hero Robin walkabout hero palette hero\n",
     "hero Robin walkabout hero palette hero\n  stats 5 40000\n", "stats 5", 11,
     "40000 is out of range (-32768 to 32767)"},
    {"animation defined twice", "animation 1 water wait 2",
     "animation 1 grass reset\nanimation 1 water wait 2", "animation 1 water", 1,
     "animation 1 is already defined at {animation 1 grass}"},
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it must stay in the
// namespace of BrokenSource; without it a failure would show the struct as raw bytes.
void PrintTo(const BrokenSource& c, std::ostream* out) {
    *out << c.what;
}

class BrokenGame : public testing::TestWithParam<BrokenSource> {};

TEST_P(BrokenGame, IsReportedAtItsLineAndWritesNoArchive) {
    const BrokenSource& c = GetParam();
    SourceFiles files = smallGame();
    // The name of the file that held the original text comes back, and serves below as the key to
    // the changed text and in the expected path.
    std::string file = replaceInSources(files, c.original, c.broken);
    // The file name returned here is dropped: the error is expected in the file of the first
    // change.
    if (c.original2) {
        replaceInSources(files, c.original2, c.broken2);
    }
    ScratchFolder folder("broken");
    writeSources(folder, files);

    std::filesystem::path output = folder.path() / "broken.rpg";
    ToolRun run = runBuildTool(folder.path(), output);
    EXPECT_EQ(run.exitCode, 1);
    // A needle that starts with a line end names the line after it.
    const std::string& text = files[file];
    // Counted in the changed text, since the replacement may have moved lines. For `\nq\n` the
    // match begins at the end of the line before q, hence the one added.
    int line = lineOf(text, c.at) + (c.at[0] == '\n' ? 1 : 0);
    std::string where = (folder.path() / file).string() + ":" + std::to_string(line) + ":" +
                        std::to_string(c.column) + ": ";
    // "{TEXT}" in a message stands for the place of the first line holding TEXT.
    std::string message = c.message;
    // Only the first pair of braces is replaced, and a message without one stays as it is. In
    // `{stats 1}` the braces are 8 characters apart: the needle is the 8 - 1 = 7 between them,
    // while 9, braces included, give way to path and line, without a column.
    if (std::size_t open = message.find('{'); open != std::string::npos) {
        std::size_t close = message.find('}', open);
        std::string needle = message.substr(open + 1, close - open - 1);
        message.replace(open, close + 1 - open,
                        (folder.path() / file).string() + ":" +
                            std::to_string(lineOf(text, needle)));
    }
    // Comparing the whole text also fails the case when one mistake brings a second error with it.
    EXPECT_EQ(run.errors, where + message + "\n1 error\n");
    EXPECT_FALSE(std::filesystem::exists(output));
}

// gtest wants parameter names that are unique and made of letters, digits and underscores, while
// `what` can hold spaces, so the name goes through caseName.
INSTANTIATE_TEST_SUITE_P(Mistakes, BrokenGame, testing::ValuesIn(brokenSources),
                         [](const auto& info) { return caseName(info.param.what); });

// The included path is resolved against the folder of the sources, and the error belongs to the
// line that asks for it. Its column is 9 because `include ` takes the first eight.
TEST(BuildTool, NamesAMissingIncludedFileWhereItIsIncluded) {
    ScratchFolder folder("include");
    SourceFiles files = smallGame();
    replaceInSources(files, "hero Robin", "include parts/missing.txt\nhero Robin");
    writeSources(folder, files);
    const std::string& text = files["game.txt"];
    ToolRun run = runBuildTool(folder.path(), folder.path() / "include.rpg");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, (folder.path() / "game.txt").string() + ":" +
                              std::to_string(lineOf(text, "include parts")) +
                              ":9: " + (folder.path() / "parts/missing.txt").string() +
                              " does not exist\n1 error\n");
}

// `tga open` makes the build fail while the output path already holds a file; that file must keep
// its content, and no temporary file may stay in the folder.
TEST(BuildTool, AFailedBuildLeavesTheOldArchiveAsItWas) {
    ScratchFolder folder("keep");
    SourceFiles files = smallGame();
    replaceInSources(files, "tag open", "tga open");
    writeSources(folder, files);
    folder.write("old.rpg", "an older archive");

    ToolRun run = runBuildTool(folder.path(), folder.path() / "old.rpg");
    EXPECT_EQ(run.exitCode, 1);
    std::ifstream in(folder.path() / "old.rpg");
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "an older archive");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 4); // the sources and the old archive: no half-written archive beside it
}

// Two kinds of failure have separate exit codes: 1 for sources that cannot be built, 2 for a call
// without the needed arguments.
TEST(BuildTool, ReportsAMissingGameFileAndBadArguments) {
    ScratchFolder folder("empty");
    ToolRun run = runBuildTool(folder.path(), folder.path() / "none.rpg");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, (folder.path() / "game.txt").string() + ": does not exist\n1 error\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "none.rpg"));

    // Runs the tool directly with no arguments; the quotes allow for spaces in its path, and its
    // error text is thrown away because only the code matters here.
    int status = std::system((std::string("'") + RPGPLAY_BUILD_TOOL + "' 2> /dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// Writes a 320 x 200 PNG: the top row white, everything else green, with one pixel `odd`.
void writeBackdropPng(const std::filesystem::path& path, unsigned char oddRed) {
    // Four bytes a pixel, row by row from the top: 320 * 200 * 4 = 256000. The green 40, 160, 40
    // is the sources' `green 10 40 10` with each part times four.
    std::vector<unsigned char> rgba(320 * 200 * 4);
    for (int i = 0; i < 320 * 200; ++i) {
        bool top = i < 320;
        unsigned char* p = &rgba[static_cast<std::size_t>(i) * 4];
        p[0] = top ? 255 : 40;
        p[1] = top ? 255 : 160;
        p[2] = top ? 255 : 40;
        p[3] = 255;
    }
    // The red byte of pixel (7, 5), at (5 * 320 + 7) * 4 = 6428. With 40 the pixel stays green;
    // with 200 it becomes 200, 160, 40, which is #c8a028.
    rgba[(5 * 320 + 7) * 4] = oddRed;
    png_image image;
    // libpng's simplified interface wants the struct zeroed, its opaque pointer included, and the
    // version set before the call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 320;
    image.height = 200;
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means rows packed without gaps. ASSERT leaves only this helper on failure;
    // the calling test goes on.
    ASSERT_TRUE(png_image_write_to_file(&image, path.string().c_str(), 0, rgba.data(), 0, nullptr));
}

TEST(BuildTool, ReadsBackdropsFromPngAndRejectsColoursOutsideThePalette) {
    ScratchFolder folder("png");
    SourceFiles files = smallGame();
    // The art rows must go together with their heading, 16 characters by 10 rows at scale 20 for
    // 320 x 200; left behind, they would be stray lines.
    replaceInSources(files, "backdrop title scale 20\n" + rows(10, std::string(16, 'g')),
                     "backdrop title png title.png\n");
    writeSources(folder, files);
    const std::string& text = files["game.txt"];

    writeBackdropPng(folder.path() / "title.png", 40); // the odd pixel is green too
    ToolRun run = runBuildTool(folder.path(), folder.path() / "png.rpg");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    RPG rpg;
    std::string unknown;
    loadArchive(folder.path() / "png.rpg", rpg, &unknown);
    ASSERT_NE(rpg.getBackdrop(0), nullptr);
    // Backdrops are stored bottom row first, the reverse of the PNG: pixel 0 is the lower left
    // corner, and 199 * 320 = 63680 starts the top row.
    EXPECT_EQ(rpg.getBackdrop(0)->getPixel(199 * 320), 15); // top left: white
    EXPECT_EQ(rpg.getBackdrop(0)->getPixel(0), 64);         // bottom left: green

    writeBackdropPng(folder.path() / "title.png", 200);
    // A failed build keeps an old archive, so the one from the first run has to go before its
    // absence can be checked.
    std::filesystem::remove(folder.path() / "png.rpg");
    run = runBuildTool(folder.path(), folder.path() / "png.rpg");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, (folder.path() / "game.txt").string() + ":" +
                              std::to_string(lineOf(text, "backdrop title png")) +
                              ":1: title.png: pixel (7, 5) has colour #c8a028, which is not in the "
                              "palette\n1 error\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "png.rpg"));
}

// Enough PNG backdrops that they are read side by side: each comes out as drawn, and mistakes in
// two of them are reported in the order of the sources.
TEST(BuildTool, ManyPngBackdropsReadAsOneByOne) {
    ScratchFolder folder("pngs");
    SourceFiles files = smallGame();
    constexpr int extra = 24;
    for (int b = 0; b < extra; ++b) {
        // Appended at the end of game.txt, after the title backdrop, so that one keeps index 0 and
        // extra0 to extra23 become 1 to 24.
        files["game.txt"] +=
            "backdrop extra" + std::to_string(b) + " png extra" + std::to_string(b) + ".png\n";
    }
    writeSources(folder, files);
    for (int b = 0; b < extra; ++b) {
        writeBackdropPng(folder.path() / ("extra" + std::to_string(b) + ".png"), 40);
    }
    ToolRun run = runBuildTool(folder.path(), folder.path() / "pngs.rpg");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    RPG rpg;
    std::string unknown;
    loadArchive(folder.path() / "pngs.rpg", rpg, &unknown);
    for (int b = 1; b <= extra; ++b) {
        ASSERT_NE(rpg.getBackdrop(b), nullptr) << b;
        EXPECT_EQ(rpg.getBackdrop(b)->getPixel(199 * 320), 15) << b; // top left: white
        EXPECT_EQ(rpg.getBackdrop(b)->getPixel(0), 64) << b;         // bottom left: green
    }

    // The later one is spoilt first, and extra19 also sorts before extra6 as text, so neither the
    // time of writing nor the alphabet gives the expected order; only the sources do.
    writeBackdropPng(folder.path() / "extra19.png", 200);
    writeBackdropPng(folder.path() / "extra6.png", 200);
    run = runBuildTool(folder.path(), folder.path() / "broken.rpg");
    EXPECT_EQ(run.exitCode, 1);
    const std::size_t first = run.errors.find("extra6.png: pixel (7, 5)");
    const std::size_t second = run.errors.find("extra19.png: pixel (7, 5)");
    // Both must be found before they are compared: npos is the largest value, so a missing second
    // message would pass EXPECT_LT.
    ASSERT_NE(first, std::string::npos) << run.errors;
    ASSERT_NE(second, std::string::npos) << run.errors;
    EXPECT_LT(first, second) << run.errors;
    EXPECT_NE(run.errors.find("2 errors"), std::string::npos) << run.errors;
}

// A map of 7 tiles or fewer with a ground layer alone: the layers the player draws over it are
// empty, not read from the next lump's name.
TEST(BuildTool, ATinyMapHasEmptyDrawnLayers) {
    SourceFiles files = smallGame();
    // The new map is 2 x 2 with rows 0 and 1, so the small game's start at row 2 would lie outside
    // it.
    replaceInSources(files, "start field 1 2", "start field 1 1");
    // The door home stays because the hut's door leads to it; without it the build would fail on
    // an unknown door.
    files["field.txt"] = "map field \"Field\"\n"
                         "size 2 2\n"
                         "legend\n"
                         "  , grass\n"
                         "ground\n"
                         "  ,,\n"
                         "  ,,\n"
                         "door home 0 0 to hut out\n";
    RPG rpg;
    std::string errors;
    ASSERT_TRUE(buildAndLoad(files, rpg, &errors)) << errors;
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

namespace {

// A line repeated one time more than its block allows; "#" in it stands for the copy's number.
struct OverLimit {
    const char* what;
    const char* after; // the repeated lines go after this part of the small game
    const char* line;
    // How many copies still fit, not the tool's maximum: the hut already has one door, so 99 more
    // reach the limit of 100 and the hundredth copy breaks it.
    int limit;
    const char* message;
};

void PrintTo(const OverLimit& c, std::ostream* out) {
    *out << c.what;
}

// Numbered names keep doors and NPCs distinct, so the count is what fails and not a repeated name.
// In `slime #0 10` the number becomes part of a coordinate: copy 3 is `slime 30 10`.
const OverLimit overLimits[] = {
    {"doors on a map", "door out 1 1 to field home\n", "door d# 0 0 to field home", 99,
     "a map has at most 100 doors"},
    {"NPCs on a map", "door out 1 1 to field home\n",
     "npc n# 0 0 down\n  walkabout hero palette hero", 300, "a map holds at most 300 NPCs"},
    {"lines in a box", "| Bye.\n", "| more #", 7, "a box holds at most 8 lines"},
    {"enemies in a formation", "  slime 100 80\n", "  slime #0 10", 7,
     "a formation holds at most 8 enemies"},
    {"show-if conditions", "  show-if not open\n", "  show-if open", 1,
     "an NPC has at most two show-if conditions"},
    {"tag settings in a box", "| Bye.\n", "set open", 2, "a box sets or clears at most two tags"},
};

class OverLimitGame : public testing::TestWithParam<OverLimit> {};

TEST_P(OverLimitGame, SaysTheLimitAtTheFirstLineTooMany) {
    const OverLimit& c = GetParam();
    std::string lines;
    // Runs limit + 1 times: copies 0 to limit - 1 fit, and the copy numbered `limit` is the one
    // too many.
    for (int i = 0; i <= c.limit; ++i) {
        std::string copy = c.line;
        if (std::size_t at = copy.find('#'); at != std::string::npos) {
            copy.replace(at, 1, std::to_string(i));
        }
        lines += copy + "\n";
    }
    SourceFiles files = smallGame();
    std::string file = replaceInSources(files, c.after, c.after + lines);
    ScratchFolder folder("limit");
    writeSources(folder, files);
    ToolRun run = runBuildTool(folder.path(), folder.path() / "limit.rpg");
    EXPECT_EQ(run.exitCode, 1);
    // The error names the first line of the copy one too many.
    auto count = [](const std::string& text) {
        // Counts line ends: that is the number of lines in `after`, but one less than the lines in
        // `line`, which lacks the final one.
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };
    // The first line of `after`, plus its own lines, plus the lines of the copies that fit. For
    // doors found at line L: L + 1 + 99 * 1 = L + 100. An NPC copy has two lines, so its offset is
    // 1 + 300 * 2 = 601.
    int line =
        lineOf(files[file], c.after + lines) + count(c.after) + c.limit * (count(c.line) + 1);
    // The column is that of the first character that is not a space: 3 for `  slime`, 1 for
    // `door`.
    std::string copy = c.line;
    EXPECT_EQ(run.errors, (folder.path() / file).string() + ":" + std::to_string(line) + ":" +
                              std::to_string(copy.find_first_not_of(' ') + 1) + ": " + c.message +
                              "\n1 error\n");
}

INSTANTIATE_TEST_SUITE_P(Limits, OverLimitGame, testing::ValuesIn(overLimits),
                         [](const auto& info) { return caseName(info.param.what); });

} // namespace

namespace {

// Every mistake is reported in one build, in the order the files are read and by line and
// column in each, whatever stage of the build found it; then their count.
TEST(BuildTool, ReportsEveryMistakeInFileOrder) {
    SourceFiles files = smallGame();
    replaceInSources(files, "palette hero black white green", "palette hero black white gren");
    replaceInSources(files, "tag open \"Door open\"", "tag open \"Door open\" twice");
    replaceInSources(files, "  speed 10", "  speed 3");
    replaceInSources(files, "door out 1 1 to field home", "door out 1 9 to field home");
    ScratchFolder folder("every");
    writeSources(folder, files);
    ToolRun run = runBuildTool(folder.path(), folder.path() / "every.rpg");
    EXPECT_EQ(run.exitCode, 1);
    auto at = [&](const std::string& file, const std::string& needle, int column) {
        return (folder.path() / file).string() + ":" + std::to_string(lineOf(files[file], needle)) +
               ":" + std::to_string(column) + ": ";
    };
    // One comparison fixes text, order and count. Columns point at the faulty word, not at the
    // start of its line: `palette hero black white ` is 25 characters long, so `gren` starts at
    // 26.
    EXPECT_EQ(
        run.errors,
        at("game.txt", "palette hero", 26) + "unknown colour 'gren'; did you mean 'green'?\n" +
            at("game.txt", "tag open", 22) + "unexpected 'twice': tag NAME \"DESCRIPTION\"\n" +
            at("field.txt", "  speed", 9) + "'3' is not a speed; use 0, 1, 2, 4, 5 or 10\n" +
            at("hut.txt", "door out", 12) + "9 is out of range (0 to 1)\n4 errors\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "every.rpg"));
}

TEST(BuildTool, ShowsAHundredMistakesAndCountsTheRest) {
    SourceFiles files = smallGame();
    std::string wrong;
    for (int i = 0; i < 130; ++i) {
        wrong += "tag t" + std::to_string(i) + " \"Tag\" extra\n";
    }
    replaceInSources(files, "color 0 .", wrong + "color 0 .");
    ScratchFolder folder("many");
    writeSources(folder, files);
    ToolRun run = runBuildTool(folder.path(), folder.path() / "many.rpg");
    EXPECT_EQ(run.exitCode, 1);
    // In `tag t0 "Tag" extra` the stray word starts at column 14. Only the start of the output is
    // compared with this first error.
    std::string first = (folder.path() / "game.txt").string() + ":" +
                        std::to_string(lineOf(files["game.txt"], "tag t0 ")) +
                        ":14: unexpected 'extra'";
    EXPECT_EQ(run.errors.substr(0, first.size()), first);
    // 100 errors shown, one line for the rest and one for the total: 102.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 102);
    const std::string tail = "\nand 30 more\n130 errors\n";
    // Sizes are unsigned: with a shorter text the subtraction below would wrap and substr would
    // throw.
    ASSERT_GE(run.errors.size(), tail.size());
    EXPECT_EQ(run.errors.substr(run.errors.size() - tail.size()), tail);
}

} // namespace

namespace {

// A mistake is told once: what only follows from it (names it would have defined, a map's
// layers after a wrong size, texts without the font, whatever a missing file would have held)
// is not reported as well.
TEST(BuildTool, AMistakeIsToldOnceNotAgainThroughWhatFollows) {
    struct Case {
        const char* original;
        const char* broken;
        const char* says;
    } cases[] = {
        {"include hut.txt", "include hutt.txt", "hutt.txt does not exist"},
        {"tag open", "tga open", "unknown keyword 'tga'"},
        {"tile wall walls all", "tile wall walls al", "'walls' needs up, right"},
        {"size 4 3", "size 4 300", "300 is out of range (1 to 250)"},
        {"size 4 3", "siz 4 3", "unknown map setting 'siz'; did you mean 'size'?"},
        {"glyphs 33", "glyphs 33 more", "unexpected 'more': glyphs FIRST"},
        {"formation slimes backdrop title\n  slime 100 80",
         "formation slimes backdrop title\n  slime 100 800", "800 is out of range"},
    };
    for (const Case& c : cases) {
        SourceFiles files = smallGame();
        replaceInSources(files, c.original, c.broken);
        ScratchFolder folder("once");
        writeSources(folder, files);
        ToolRun run = runBuildTool(folder.path(), folder.path() / "once.rpg");
        EXPECT_EQ(run.exitCode, 1) << c.broken;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        // Two line ends, one for the error and one for the total, leave no room for a follow-on
        // error.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 2) << run.errors;
        EXPECT_NE(run.errors.find("\n1 error\n"), std::string::npos) << run.errors;
    }
}

} // namespace
