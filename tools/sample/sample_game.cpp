/*
 * Fills an RPG object with a complete small game whose maps, pictures, texts and battle are made
 * in code. buildSampleGame drives the rest: a helper either returns a finished picture or palette,
 * or fills the object it is handed. The parts refer to each other by number, mostly their position
 * in the RPG's lists, so the order of the push_back calls decides which palette, picture or text
 * box a number means. Pictures are computed with y counted from the top but stored bottom row
 * first.
 */
#include "sample_game.hpp"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Master palette indexes the sample's pictures use.
enum Colour : unsigned char {
    // The numbers are positions in the palette that buildMasterPalette fills, so reordering its
    // table changes what these names look like.
    BLACK = 0,
    DARK_BLUE = 1,
    GREEN = 2,
    DARK_GREEN = 3,
    BROWN = 4,
    TAN = 5,
    GREY = 6,
    DARK_GREY = 7,
    LIGHT_GREY = 8,
    BLUE = 9,
    LIGHT_BLUE = 10,
    RED = 11,
    SKIN = 12,
    YELLOW = 13,
    PURPLE = 14,
    WHITE = 15,
    BLUE_RAMP = 16, // 16 shades of blue up to 31: text box bodies and borders, the sky
};

// Tileset tiles.
enum Tile : unsigned char {
    GRASS = 0,
    WALL = 1,
    PATH = 2,
    FLOOR = 3,
    DOOR = 4,
    TREE = 5,
    WATER = 6, // the two pictures the first animation pattern alternates
    WATER_B = 7,
    TALL_GRASS = 8,
    ANIMATED_WATER = 160,
};

// One bit for each side of a cell: 15 closes it all round, while 0 in the passability layer leaves
// it open.
constexpr unsigned char allWalls = 1 | 2 | 4 | 8;

// Appends to the palette, so it must start empty for the Colour numbers to fit. The components run
// from 0 to 63.
void buildMasterPalette(MasterPalette& palette) {
    const int basic[16][3] = {{0, 0, 0},    {0, 0, 24},   {10, 44, 12}, {4, 26, 6},
                              {32, 20, 8},  {50, 42, 26}, {36, 36, 36}, {20, 20, 20},
                              {50, 50, 50}, {12, 24, 56}, {30, 48, 62}, {54, 10, 10},
                              {60, 46, 36}, {62, 56, 12}, {38, 14, 46}, {63, 63, 63}};
    for (const auto& c : basic) {
        palette.colors.emplace_back(c[0], c[1], c[2]);
    }
    // Entries 16 to 31, from (0, 0, 12) to (15, 30, 57). The backdrops count on the ramp getting
    // brighter with the index.
    for (int i = 0; i < 16; ++i) {
        palette.colors.emplace_back(i, i * 2, 12 + i * 3);
    }
    while (palette.colors.size() < MasterPalette::colorCount) {
        // The size before the append is the index of the new entry, so entry 32 gets grey 0 and
        // entry 255 gets 223 * 63 / 223 = 63.
        int grey = static_cast<int>(palette.colors.size() - 32) * 63 / 223;
        palette.colors.emplace_back(grey, grey, grey);
    }
}

// A cheap, fixed scatter of specks, so that the same tile always looks the same.
bool speck(int x, int y, int seed) {
    // The unsigned product wraps at 32 bits and the shift keeps its top five bits, a value from 0
    // to 31, so about 3 pixels in 32 are specks. For (0, 0) with seed 1, 5 * 2654435761 wraps to
    // 387276917, which shifts down to 2: a speck. Each kind of ground passes its own seed to get a
    // different scatter.
    return ((x * 7 + y * 13 + seed * 5) * 2654435761u >> 27) < 3;
}

void paintTile(Maptile& tile, Tile kind) {
    for (int y = 0; y < Maptile::size; ++y) {
        for (int x = 0; x < Maptile::size; ++x) {
            unsigned char c = BLACK;
            switch (kind) {
            case GRASS:
                c = speck(x, y, 1) ? DARK_GREEN : GREEN;
                break;
            case TALL_GRASS:
                c = (x + y) % 3 == 0 ? GREEN : DARK_GREEN;
                break;
            case WALL:
                // Bricks are five rows high, the fifth row being mortar. The upright joints move
                // by five pixels on every other course: x = 0, 10 and so on in rows 0 to 3, x = 5,
                // 15 and so on in rows 5 to 8.
                c = (y % 5 == 4 || (x + (y / 5 % 2) * 5) % 10 == 0) ? DARK_GREY : GREY;
                break;
            case PATH:
                c = speck(x, y, 2) ? BROWN : TAN;
                break;
            case FLOOR:
                c = y % 5 == 0 || speck(x, y, 3) ? BROWN : TAN;
                break;
            case DOOR:
                c = (x < 3 || x > 16 || y < 3) ? GREY : (x == 14 && y == 11 ? YELLOW : BROWN);
                break;
            case TREE: {
                int dx = x - 10, dy = y - 8;
                bool crown = dx * dx + dy * dy < 60;
                bool trunk = x >= 8 && x <= 11 && y >= 14;
                // The crown is tested first and hides the top of the trunk: it still covers
                // columns 8 to 11 in rows 14 and 15, so brown shows from row 16 down.
                c = crown ? (speck(x, y, 4) ? GREEN : DARK_GREEN) : trunk ? BROWN : GREEN;
                break;
            }
            case WATER:
            case WATER_B: {
                // The phase moves the glints sideways between the two pictures: x = 0, 7, 14 in
                // WATER and x = 4, 11, 18 in WATER_B, both in rows 2, 8 and 14.
                int phase = kind == WATER ? 0 : 3;
                c = ((x + phase) % 7 == 0 && y % 6 == 2) ? LIGHT_BLUE : BLUE;
                break;
            }
            default:
                break;
            }
            tile.pixels[static_cast<std::size_t>((Maptile::size - 1 - y) * Maptile::size + x)] = c;
        }
    }
}

void buildTileset(MaptileNode& tileset) {
    tileset.tiles.resize(MaptileNode::tileCount);
    // Needs GRASS to TALL_GRASS numbered without gaps. ANIMATED_WATER is outside the range and
    // gets no picture here, because it stands for the animation below and not for a tile of its
    // own.
    for (int t = GRASS; t <= TALL_GRASS; ++t) {
        paintTile(tileset.tiles[static_cast<std::size_t>(t)], static_cast<Tile>(t));
    }
    // Water: hold a picture for five ticks, step to the next tile, hold it, start over.
    TileAnimationPattern& water = tileset.animations[0];
    water.startTile = WATER;
    water.currentTile = WATER;
    // The two lists pair up by position: 5 with 4 is a hold, 3 with 1 is the step from WATER to
    // WATER_B, and the closing 0 starts over.
    water.operations = {5, 3, 5, 0};
    water.operands = {4, 1, 4, 0};
}

// Fills a layer of the given size with `value`.
void fill(Layer& layer, short width, short height, unsigned char value) {
    // The resize has to come first, since the memset takes its length from the resized cells.
    layer.resize(width, height);
    std::memset(layer.cells.data(), value, layer.cells.size());
}

// Writes one cell and drops the write when the layer has no such row or x is outside its width.
void set(Layer& layer, int x, int y, unsigned char value) {
    if (unsigned char* row = layer.row(y); row && x >= 0 && x < layer.width) {
        row[x] = value;
    }
}

// A ring of `tile` around the map, walled on every side.
void border(Map& map, unsigned char tile) {
    // The base layer's size is used for both layers, so both must be filled to that size first. A
    // later fill would wipe the ring out.
    Layer& tiles = map.tilemap.base;
    for (int x = 0; x < tiles.width; ++x) {
        for (int y : {0, tiles.height - 1}) {
            set(tiles, x, y, tile);
            set(map.passability, x, y, allWalls);
        }
    }
    for (int y = 0; y < tiles.height; ++y) {
        for (int x : {0, tiles.width - 1}) {
            set(tiles, x, y, tile);
            set(map.passability, x, y, allWalls);
        }
    }
}

// The link names a door number and a map number, and arrival is at that door. The village's door 0
// links to door 0 of map 1 and the house's door 0 links back to door 0 of map 0, so moving a door
// needs no change on the other side.
void placeDoor(Map& map, int door, short x, short y, short destDoor, short destMap) {
    DoorLocation& location = map.doors[static_cast<std::size_t>(door)];
    location.setX(x);
    location.setY(y);
    location.setEnabled(true);
    location.links.emplace_back(destDoor, destMap, 0, 0);
}

void buildVillage(Map& map) {
    std::snprintf(map.name, sizeof map.name, "Village");
    const short width = 20, height = 15;
    fill(map.tilemap.base, width, height, GRASS);
    fill(map.passability, width, height, 0);
    fill(map.zones, width, height, 0);
    border(map, TREE);
    // The house: a wall with a door in it; the path leads from the door to the south.
    for (int x = 7; x <= 13; ++x) {
        // The block is walled solid first; the door cell is then painted over it and opened again,
        // so that order matters.
        for (int y = 1; y <= 3; ++y) {
            set(map.tilemap.base, x, y, WALL);
            set(map.passability, x, y, allWalls);
        }
    }
    set(map.tilemap.base, 10, 3, DOOR);
    set(map.passability, 10, 3, 0);
    // Stops at row 13, the last one inside the ring of trees.
    for (int y = 4; y <= 13; ++y) {
        set(map.tilemap.base, 10, y, PATH);
    }
    // The pond.
    for (int x = 3; x <= 5; ++x) {
        for (int y = 8; y <= 10; ++y) {
            set(map.tilemap.base, x, y, ANIMATED_WATER);
            set(map.passability, x, y, allWalls);
        }
    }
    // Tall grass in the south-east: random battles with formation set 0.
    for (int x = 13; x <= 18; ++x) {
        // The zone value is one more than the formation set's number, which leaves 0 for cells
        // without battles.
        for (int y = 9; y <= 13; ++y) {
            set(map.tilemap.base, x, y, TALL_GRASS);
            set(map.zones, x, y, 1);
        }
    }
    placeDoor(map, 0, 10, 3, 0, 1);
    // The villager, who talks.
    auto villager = std::make_unique<NPC>();
    // Picture 1 and palette 1 are the second ones buildSampleGame appends, and text box 1 is the
    // welcome.
    villager->picture = 1;
    villager->palette = 1;
    villager->moveType = 0; // stands by the path, easy to find
    villager->speed = 1;
    villager->textbox = 1;
    map.npcs.push_back(std::move(villager));
    NPCLocation* placement = map.npcLocations[0];
    // The ID is the NPC's index in map.npcs, so 0 is the villager just added. The cell (8, 6) is
    // two to the left of the hero's start.
    placement->setID(0);
    placement->setX(8);
    placement->setY(6);
    placement->setDirection(2);
    placement->setFrame(0);
    // The other slots are marked as empty with -1; an ID of 0 in them would mean the villager
    // again.
    for (unsigned slot = 1; slot < NPCLocationList::slotCount; ++slot) {
        map.npcLocations[slot]->setID(-1);
    }
}

void buildHouse(Map& map) {
    std::snprintf(map.name, sizeof map.name, "House");
    map.tileset = 0;
    map.edgeMode = 2;
    map.defaultTile = WALL;
    const short width = 12, height = 10;
    fill(map.tilemap.base, width, height, FLOOR);
    fill(map.passability, width, height, 0);
    border(map, WALL);
    set(map.tilemap.base, 6, 8, DOOR);
    // Row 8 is the last one inside the walls, so the door stands on an open cell and not in the
    // ring itself.
    placeDoor(map, 0, 6, 8, 0, 0);
}

// A 4-bit picture pixel, (x, y) from the top-left.
void plot(PaletteGraphics& picture, int x, int y, unsigned char value) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
        return;
    }
    // Flips the row: in a 34 by 34 picture the top-left pixel goes to 33 * 34 + 0 = 1122. Points
    // outside the picture were dropped above.
    picture.pixels[static_cast<std::size_t>((picture.height - 1 - y) * picture.width + x)] = value;
}

// A small figure: palette entries 1 outline, 2 skin, 3 clothes, 4 hair, 5 legs.
void drawFigure(PaletteGraphics& frame, int direction, int step) {
    for (int y = 2; y <= 8; ++y) {
        for (int x = 6; x <= 13; ++x) {
            // Doubled coordinates put the head's centre between columns 9 and 10, at row 5, which
            // keeps it symmetric. Row 5 spans columns 6 to 13 and row 2 only 8 to 11.
            int dx = 2 * x - 19, dy = 2 * y - 10;
            if (dx * dx + dy * dy <= 60) {
                // Direction 0 is seen from behind: the whole head is hair, and the eyes below are
                // left out.
                bool hair = y <= 3 || direction == 0;
                plot(frame, x, y, hair ? 4 : 2);
            }
        }
    }
    if (direction != 0) {
        // Direction 3 moves the left eye out to column 7 and direction 1 the right eye to column
        // 12, so the face looks that way; direction 2 keeps 8 and 11. The eyes go over the skin,
        // so the head must be drawn before them.
        int eyes[2] = {direction == 3 ? 7 : 8, direction == 1 ? 12 : 11};
        for (int e : eyes) {
            plot(frame, e, 6, 1);
        }
    }
    for (int y = 9; y <= 14; ++y) {
        for (int x = 6; x <= 13; ++x) {
            plot(frame, x, y, 3);
        }
    }
    // Step 0 stands with legs in columns 7, 8, 11 and 12. Any other step draws them together in
    // columns 8 to 11, and alternating the two gives the walk.
    int swing = step == 0 ? 0 : 1;
    for (int y = 15; y <= 18; ++y) {
        plot(frame, 7 + swing, y, 5);
        plot(frame, 8 + swing, y, 5);
        plot(frame, 11 - swing, y, 5);
        plot(frame, 12 - swing, y, 5);
    }
}

std::unique_ptr<WalkaboutGraphics> figure() {
    auto set = std::make_unique<WalkaboutGraphics>();
    for (int d = 0; d < WalkaboutGraphics::directionCount; ++d) {
        for (int f = 0; f < WalkaboutGraphics::framesPerDirection; ++f) {
            drawFigure(*set->getFrame(d, f), d, f);
        }
    }
    return set;
}

// Takes master palette indexes for entries 1, 2 and so on, in the order the drawing functions
// number their parts: the hero's BLUE comes third and colours the clothes. The list is not checked
// against the palette's size.
std::unique_ptr<TuvoPalette> palette(std::initializer_list<unsigned char> entries) {
    auto p = std::make_unique<TuvoPalette>();
    std::size_t i = 1; // entry 0 is transparent in sprites
    for (unsigned char e : entries) {
        p->entries[i++] = e;
    }
    return p;
}

std::unique_ptr<Backdrop> titleBackdrop() {
    auto backdrop = std::make_unique<Backdrop>();
    for (int y = 0; y < Backdrop::height; ++y) {
        for (int x = 0; x < Backdrop::width; ++x) {
            backdrop->pixels[static_cast<std::size_t>((Backdrop::height - 1 - y) * Backdrop::width +
                                                      x)] =
                static_cast<unsigned char>(BLUE_RAMP + 15 - y * 16 / Backdrop::height);
        }
    }
    // The text comes after the sky, which would otherwise paint over it. The sky runs from index
    // 31 at the top down to 16.
    drawText(*backdrop, "RPGPLAY", 55, 50, 5, YELLOW);
    drawText(*backdrop, "THE SAMPLE GAME", 70, 110, 2, WHITE);
    drawText(*backdrop, "PRESS SPACE", 94, 160, 2, LIGHT_GREY);
    return backdrop;
}

std::unique_ptr<Backdrop> battleBackdrop() {
    auto backdrop = std::make_unique<Backdrop>();
    for (int y = 0; y < Backdrop::height; ++y) {
        for (int x = 0; x < Backdrop::width; ++x) {
            // Rows 0 to 119 are sky in bands of 15 rows, from index 22 to 29 and so within the
            // blue ramp; the ground starts at row 120.
            unsigned char c = y < 120
                                  ? static_cast<unsigned char>(BLUE_RAMP + 6 + y / 15)
                                  : static_cast<unsigned char>(speck(x, y, 5) ? DARK_GREEN : GREEN);
            backdrop->pixels[static_cast<std::size_t>((Backdrop::height - 1 - y) * Backdrop::width +
                                                      x)] = c;
        }
    }
    return backdrop;
}

// A round slime: palette entries 1 outline, 2 body, 3 shine, 4 eyes.
std::unique_ptr<PaletteGraphics> slime() {
    auto picture = std::make_unique<PaletteGraphics>(34, 34);
    for (int y = 0; y < 34; ++y) {
        for (int x = 0; x < 34; ++x) {
            int dx = 2 * x - 33, dy = 2 * y - 40;
            // Doubling the vertical part flattens the circle. At row 20 dy is 0: column 1 gives 31
            // * 31 = 961, above 950 and so outline, while column 2 gives 841 and is body.
            int d = dx * dx / 1 + dy * dy * 2;
            if (y >= 8 && d <= 1150) {
                plot(*picture, x, y, d > 950 ? 1 : 2);
            }
        }
    }
    for (int y = 14; y <= 16; ++y) {
        plot(*picture, 12, y, 4);
        plot(*picture, 21, y, 4);
    }
    plot(*picture, 9, 12, 3);
    plot(*picture, 10, 11, 3);
    return picture;
}

void setLine(Textbox& box, int line, const char* text) {
    // The limit leaves room for the closing null, so longer text is cut off at lineField
    // characters.
    std::snprintf(box.lines[static_cast<std::size_t>(line)].data(), TextboxFields::lineField + 1,
                  "%s", text);
}

void buildTextboxes(RPG& rpg) {
    // The boxes are numbered in the order they are appended. The empty one must stay first, so
    // that the welcome is 1, as the villager expects, and the hint is 2, as the welcome's
    // nextTextbox expects.
    rpg.textboxes.push_back(std::make_unique<Textbox>()); // box 0: an NPC's "no text box"
    auto welcome = std::make_unique<Textbox>();
    setLine(*welcome, 0, "Welcome to rpgplay!");
    setLine(*welcome, 1, "This is the sample game.");
    setLine(*welcome, 3, "Walk with the arrow keys,");
    setLine(*welcome, 4, "talk with space or return.");
    welcome->jumpParameter = -1;
    welcome->jumpAfterConditional = 1; // always go on
    welcome->nextTextbox = 2;
    rpg.textboxes.push_back(std::move(welcome));
    auto hint = std::make_unique<Textbox>();
    setLine(*hint, 0, "The house to the north has");
    setLine(*hint, 1, "a door. Slimes live in the");
    setLine(*hint, 2, "tall grass to the south-east.");
    setLine(*hint, 3, "Do you like it here?");
    hint->jumpParameter = -1;
    hint->nextTextbox = -1;
    hint->choiceboxEnabled = true;
    std::snprintf(hint->choice1.data(), hint->choice1.size(), "Yes");
    std::snprintf(hint->choice2.data(), hint->choice2.size(), "Very much");
    hint->boxStyle = 0;
    hint->shrink = 2;
    rpg.textboxes.push_back(std::move(hint));
}

// Picture 0 is the slime appended here, while palette 2 and backdrop 1 come from buildSampleGame.
void buildBattle(RPG& rpg) {
    auto enemy = std::make_unique<Enemy>();
    std::snprintf(enemy->name.data(), enemy->name.size(), "Slime");
    enemy->picture = 0;
    enemy->palette = 2;
    enemy->size = 0;
    rpg.enemies.push_back(std::move(enemy));
    rpg.smallEnemyGraphics.push_back(slime());
    auto formation = std::make_unique<EnemyFormation>();
    // Enemies are counted from 1 here, so this is the one slime twice, at (90, 110) and (190,
    // 100). The formation set below counts formations the same way.
    formation->enemies = {1, 1};
    formation->posX = {90, 190};
    formation->posY = {110, 100};
    formation->backdrop = 1;
    rpg.formations.push_back(std::move(formation));
    auto set = std::make_unique<EnemyFormationSet>();
    set->battleFrequency = 15;
    set->formations[0] = 1;
    rpg.formationSets.push_back(std::move(set));
}

} // namespace

// Expects a new RPG whose lists are empty but which already has tileset 0 and maps 0 and 1, since
// those are filled in place.
void buildSampleGame(RPG& rpg) {
    rpg.archinym = std::make_unique<Archinym>();
    std::snprintf(rpg.archinym->firstLine.data(), rpg.archinym->firstLine.size(), "sample");
    std::snprintf(rpg.archinym->secondLine.data(), rpg.archinym->secondLine.size(),
                  "rpgplay sample game");
    rpg.browse = std::make_unique<Browse>();
    std::snprintf(rpg.browse->firstText.data(), rpg.browse->firstText.size(), "Sample game");
    std::snprintf(rpg.browse->secondText.data(), rpg.browse->secondText.size(), "for rpgplay");

    rpg.general.titleBackdrop = 0;
    rpg.general.startMap = 0;
    // An open cell on the path, three below the house door at (10, 3).
    rpg.general.startX = 10;
    rpg.general.startY = 6;

    rpg.masterPalette = std::make_unique<MasterPalette>();
    buildMasterPalette(*rpg.masterPalette);
    rpg.palettes.push_back(palette({BLACK, SKIN, BLUE, BROWN, DARK_GREY})); // the hero
    rpg.palettes.push_back(palette({BLACK, SKIN, RED, YELLOW, BROWN}));     // the villager
    rpg.palettes.push_back(palette({DARK_GREEN, GREEN, WHITE, BLACK}));     // the slime
    rpg.font = std::make_unique<Font>();
    buildSampleFont(*rpg.font);
    rpg.backdrops.push_back(titleBackdrop());
    rpg.backdrops.push_back(battleBackdrop());
    buildTileset(*rpg.tilesets[0]);

    buildVillage(*rpg.maps[0]);
    buildHouse(*rpg.maps[1]);

    auto hero = std::make_unique<Hero>();
    std::snprintf(hero->name.data(), hero->name.size(), "Sam");
    hero->walkaboutSprite = 0;
    hero->walkaboutPalette = 0;
    rpg.heroes.push_back(std::move(hero));
    // Both calls draw the same shapes; only the palettes tell the two figures apart.
    rpg.walkabouts.push_back(figure()); // the hero
    rpg.walkabouts.push_back(figure()); // the villager, in other colours
    buildTextboxes(rpg);
    buildBattle(rpg);

    auto tag = std::make_unique<Tag>();
    std::snprintf(tag->name.data(), tag->name.size(), "met the villager");
    rpg.tags.push_back(std::move(tag));
}
