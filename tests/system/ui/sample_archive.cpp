/*
 * Builds two small games in memory and writes each one out as an archive. The common parts
 * (palette, title, tileset, hero) go in first, then each public function adds its own maps and
 * extras and hands the finished RPG to an ArchiveWriter. The parts refer to each other by list
 * index, so the order of the push_back and addMap calls is what makes those numbers right.
 */
#include "sample_archive.hpp"

#include "data/archive_writer.hpp"
#include "data/rpg.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Indexing the list at its current size yields the new map, so maps are numbered in call order
// from 0. The tile, wall and zone layers must all have the same size.
Map& addMap(RPG& rpg, short width, short height) {
    Map& map = *rpg.maps[rpg.maps.getSize()];
    map.tilemap.base.resize(width, height);
    map.passability.resize(width, height);
    map.zones.resize(width, height);
    return map;
}

// Every pixel is 1, an index into a sprite palette rather than a colour, so one shape serves both
// hero and NPC.
std::unique_ptr<WalkaboutGraphics> solidWalkabout() {
    auto set = std::make_unique<WalkaboutGraphics>();
    for (PaletteGraphics& frame : set->frames) {
        std::fill(frame.pixels.begin(), frame.pixels.end(), 1);
    }
    return set;
}

// Sprite pixels go through two tables: with RED, pixel 1 gives entry 1, which holds 5, and master
// colour 5 is (63, 0, 0).
std::unique_ptr<TuvoPalette> spritePalette(int colour) {
    auto palette = std::make_unique<TuvoPalette>();
    palette->entries[1] = static_cast<unsigned char>(colour);
    return palette;
}

// Master palette, title, hero and its red walkabout, the tileset of plain colours: what every
// generated game shares.
void addCommonParts(RPG& rpg) {
    using namespace sample;
    rpg.masterPalette = std::make_unique<MasterPalette>();
    rpg.masterPalette->colors.resize(256);
    auto& colours = rpg.masterPalette->colors;
    // Channels run from 0 to 63, so 63 is full strength and shows as 255 in a screenshot.
    colours[MAGENTA] = Color(63, 0, 63);
    colours[GREEN] = Color(0, 63, 0);
    colours[BLUE] = Color(0, 0, 63);
    colours[YELLOW] = Color(63, 63, 0);
    colours[RED] = Color(63, 0, 0);
    colours[WHITE] = Color(63, 63, 63);

    auto title = std::make_unique<Backdrop>();
    title->pixels.fill(MAGENTA);
    rpg.backdrops.push_back(std::move(title));
    rpg.general.titleBackdrop = 0;

    MaptileNode& tileset = *rpg.tilesets[0];
    tileset.tiles.resize(MaptileNode::tileCount);
    tileset.tiles[1].pixels.fill(GREEN);
    tileset.tiles[2].pixels.fill(BLUE);
    tileset.tiles[3].pixels.fill(YELLOW);

    // The hero's walkabout and palette take index 0 here; whatever a game adds later starts at 1.
    rpg.heroes.push_back(std::make_unique<Hero>());
    rpg.walkabouts.push_back(solidWalkabout());
    rpg.palettes.push_back(spritePalette(RED));
}

// A map of one tile all over.
Map& addPlainMap(RPG& rpg, short width, short height, unsigned char tile) {
    Map& map = addMap(rpg, width, height);
    std::fill(map.tilemap.base.cells.begin(), map.tilemap.base.cells.end(), tile);
    return map;
}

std::unique_ptr<Textbox> greeting() {
    auto textbox = std::make_unique<Textbox>();
    std::strcpy(textbox->lines[0].data(), "HELLO");
    textbox->opaque = true;
    textbox->jumpParameter = -1;
    textbox->nextTextbox = -1;
    return textbox;
}

} // namespace

bool writeSampleArchive(const std::string& path, std::string* error) {
    using namespace sample;
    RPG rpg;
    addCommonParts(rpg);
    auto& colours = rpg.masterPalette->colors;
    // These three indices lie above the sample colours (0 to 6), so setting them leaves the tiles
    // and sprites alone.
    colours[15] = Color(63, 63, 63); // text
    colours[18] = Color(0, 32, 32);  // box body of style 0
    colours[28] = Color(63, 63, 63); // box border of style 0
    rpg.general.startMap = 0;
    rpg.general.startX = 10;
    rpg.general.startY = 8;

    Map& first = addMap(rpg, 40, 25);
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 40; ++x) {
            first.tilemap.base.row(y)[x] = x % 2 == 0 ? 1 : 2;
        }
    }
    auto npc = std::make_unique<NPC>();
    // Picture, palette and text box 1 do not exist yet: the second push_back on each list below
    // supplies them.
    npc->picture = 1;
    npc->palette = 1;
    npc->textbox = 1;
    first.npcs.push_back(std::move(npc));
    NPCLocation& placement = *first.npcLocations[0];
    placement.setID(0);
    // One tile right of the start and one down, so after a single step right the party has the NPC
    // directly below.
    placement.setX(11);
    placement.setY(9);
    placement.setDirection(0);
    placement.setFrame(0);
    // ID 0 is the NPC defined above, so the slots without an NPC need -1.
    for (unsigned i = 1; i < NPCLocationList::slotCount; ++i) {
        first.npcLocations[i]->setID(-1);
    }

    addPlainMap(rpg, 30, 20, 3);

    rpg.walkabouts.push_back(solidWalkabout());
    rpg.palettes.push_back(spritePalette(WHITE));
    // Pushed twice because the NPC names text box 1, which needs a box 0 before it.
    rpg.textboxes.push_back(greeting());
    rpg.textboxes.push_back(greeting());

    rpg.font = std::make_unique<Font>();
    const unsigned char ring[8] = {0, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0};
    // All characters share one glyph, so a screenshot shows how many letters there are but not
    // which.
    for (Character& glyph : rpg.font->characters) {
        decodeGlyph(glyph, ring);
    }

    ArchiveWriter archive;
    addGame(archive, rpg, "SAMPLE");
    return archive.writeFile(path, error);
}

bool writeDoorArchive(const std::string& path, std::string* error) {
    RPG rpg;
    addCommonParts(rpg);
    rpg.general.startMap = 0;
    rpg.general.startX = 3;
    rpg.general.startY = 4;
    // Puts door 0 on a map. The link stores the destination as a number, so map 0 can point to map
    // 1 before that is added.
    auto door = [](Map& map, short x, short y, short destMap) {
        DoorLocation& location = map.doors[0];
        location.setX(x);
        location.setY(y);
        location.setEnabled(true);
        location.links.push_back(DoorLink(0, destMap, 0, 0));
    };
    door(addPlainMap(rpg, 12, 10, 1), 4, 4, 1);
    Map& second = addPlainMap(rpg, 12, 10, 2);
    door(second, 5, 4, 0);
    // Rows come first: this is x 5, y 4, the tile of this map's door.
    second.passability.row(4)[5] = 2; // a wall on the right side of the arrival tile

    ArchiveWriter archive;
    addGame(archive, rpg, "DOORS");
    return archive.writeFile(path, error);
}
