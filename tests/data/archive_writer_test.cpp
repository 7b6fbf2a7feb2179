/*
 * Checks the archive writer from single bytes up to a whole game. The small tests compare exact
 * bytes, lump names and the written file; the tilemap test and the last test send what was written
 * through the loader and compare the result with the source. For the whole game, fillGame builds a
 * database, addGame turns it into lumps, load reads them into a second database, and the
 * expectSame helpers compare the two part by part. A new field needs a value other than its
 * default in fillGame, or its loss on the way would go unnoticed.
 */
#include "data/archive_writer.hpp"
#include "data/rpg.hpp"
#include "support/archive_fixture.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

using namespace fixture;

TEST(ArchiveWriter, LumpIsNameTerminatorSizeAndData) {
    ArchiveWriter archive;
    archive.addLump("AB", Bytes{7, 8, 9});
    // The third argument replaces the size in the header without touching the data. The size is
    // stored high word first, each word low byte first, so 0x00010002 becomes 1, 0, 2, 0 although
    // one byte follows.
    archive.addLump("C", Bytes{1}, 0x00010002);
    // With a callback the size is not known beforehand; it comes from what the callback wrote,
    // here the two bytes of one short.
    archive.addLump("D", [](Lump& lump) { lump << static_cast<short>(0x1234); });
    EXPECT_EQ(archive.bytes(), (Bytes{'A', 'B', 0, 0, 0, 3, 0,    7,   8, 9, //
                                      'C', 0,   1, 0, 2, 0, 1,               //
                                      'D', 0,   0, 0, 2, 0, 0x34, 0x12}));
}

TEST(ArchiveWriter, AWriterThatThrowsLeavesNoPartOfItsLump) {
    ArchiveWriter archive;
    archive.addLump("AB", Bytes{7});
    // The callback has already written text when it throws, so the header and the partial data of
    // "C" must both be taken back, and the exception must still reach the caller.
    EXPECT_THROW(archive.addLump("C",
                                 [](Lump& lump) {
                                     lump << "half";
                                     throw std::runtime_error("full");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(archive.bytes(), (Bytes{'A', 'B', 0, 0, 0, 1, 0, 7}));
    // cutFrom removes the bytes from an offset on and returns them: cutting at 3 takes the size
    // and data of "AB" and leaves its name and terminator. An offset past the end, such as 10 with
    // three bytes left, returns nothing.
    EXPECT_EQ(archive.cutFrom(3), (Bytes{0, 0, 1, 0, 7}));
    EXPECT_EQ(archive.bytes(), (Bytes{'A', 'B', 0}));
    EXPECT_TRUE(archive.cutFrom(10).empty());
}

TEST(ArchiveWriter, WritesTheFileAndSaysWhyWhenItCannot) {
    ArchiveWriter archive;
    archive.addLump("X", Bytes{1, 2});
    // The process number in the name keeps test runs going on at the same time from writing to one
    // file.
    auto path = std::filesystem::temp_directory_path() /
                ("rpgplay-archive-writer-test-" + std::to_string(::getpid()) + ".rpg");
    std::string error;
    ASSERT_TRUE(archive.writeFile(path.string(), &error)) << error;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named back.
    Bytes back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, archive.bytes());
    std::filesystem::remove(path);
    // The directory does not exist, so the file cannot be created; the call must return false and
    // put a reason in the string.
    EXPECT_FALSE(archive.writeFile("/nonexistent-dir/x.rpg", &error));
    EXPECT_FALSE(error.empty());
}

TEST(ArchiveWriter, MapLumpNamesUseTwoDigitsBelowAHundred) {
    EXPECT_EQ(mapLumpName("GAME", 'T', 0), "GAME.T00");
    EXPECT_EQ(mapLumpName("GAME", 'D', 42), "GAME.D42");
    // From 100 on the number moves to the front and replaces the game's name, with nothing after
    // the letter. The loader takes the map number from such a leading number.
    EXPECT_EQ(mapLumpName("GAME", 'L', 100), "100.L");
}

TEST(ArchiveWriter, TilemapWriterMirrorsTheReader) {
    Tilemap tilemap;
    // Twelve cells are enough for the reader to find the right layer count. It divides the block
    // size less 4 by the cells of a layer, and that size includes the 7-byte header: (47 - 4) / 12
    // gives 3 layers. With 7 cells or fewer the header could count as another layer.
    tilemap.base.resize(4, 3);
    tilemap.base.cells[5] = 200;
    tilemap.upperLayerCount = 2;
    tilemap.upperLayers.assign(24, 0);
    // Upper layers lie one after another, so 12 skips layer 1 and 11 is the cell at (3, 2) of
    // layer 2, since 2 * 4 + 3 = 11. It is the last byte of the lump, so a lost or shifted byte
    // shows here.
    tilemap.upperLayers[12 + 11] = 77;
    Bytes bytes = written([&](Lump& lump) { writeTilemap(lump, tilemap); });
    EXPECT_EQ(bytes.size(), 7u + 4u + 3u * 12u);
    Loaded game = load(oneLump("GAME.T00", bytes));
    EXPECT_EQ(game.rpg->getMap(0)->tilemap, tilemap);
    EXPECT_EQ(game.rpg->getMap(0)->tilemap.getTile(3, 2, 2), 77);
}

namespace {

// A database with something in every part, each record distinguishable from its neighbours.
void fillGame(RPG& rpg) {
    rpg.archinym = std::make_unique<Archinym>();
    std::strcpy(rpg.archinym->firstLine.data(), "game");
    std::strcpy(rpg.archinym->secondLine.data(), "made by the test");
    rpg.browse = std::make_unique<Browse>();
    std::strcpy(rpg.browse->firstText.data(), "A test game");
    rpg.binsize = std::make_unique<Binsize>();
    // The loader takes the fifth entry as the distance between map headers and falls back to 40
    // when it is not positive. With 48 the headers must be written at that distance too, or the
    // maps after the first would read back wrong.
    rpg.binsize->sizes = {0, 64, 0, 0, 48};
    rpg.defPasses.push_back(std::make_unique<DefPass>());
    rpg.defPasses[0]->flags[3][10] = true;
    rpg.general.titleBackdrop = 1;
    rpg.general.startMap = 1;
    rpg.general.startX = 2;
    // The last of the 15 flags, bit 6 of the second flag byte.
    rpg.general.flags[14] = true;
    rpg.masterPalette = std::make_unique<MasterPalette>();
    for (int c = 0; c < 256; ++c) {
        // The components stay within 0..63 and no two colors are alike: color 70 is (6, 17, 57),
        // while color 6, with the same first and last component, has 1 in the middle.
        rpg.masterPalette->colors.emplace_back(c % 64, (c / 4) % 64, 63 - c % 64);
    }
    rpg.palettes.push_back(std::make_unique<TuvoPalette>());
    rpg.palettes.push_back(std::make_unique<TuvoPalette>());
    rpg.palettes[1]->entries[15] = 200;
    rpg.font = std::make_unique<Font>();
    Lump glyph = Lump::fromBytes(Bytes{0x01, 0x80, 0, 0, 0, 0, 0, 0xFF});
    glyph >> rpg.font->characters['A'];
    for (int b = 0; b < 2; ++b) {
        rpg.backdrops.push_back(std::make_unique<Backdrop>());
        rpg.backdrops[b]->pixels[static_cast<std::size_t>(b * 1000 + 7)] = 250;
    }
    for (unsigned t = 0; t < 2; ++t) {
        // Indexing creates the tileset, and the pointer stays valid when the next one is added.
        MaptileNode* tileset = rpg.tilesets[t];
        Lump picture = Lump::fromBytes(Bytes(64000, static_cast<unsigned char>(t + 3)));
        picture >> *tileset;
        tileset->animations[1].startTile = static_cast<short>(t + 100);
        // Reading sets the current tile to the start tile, and the comparison covers both, so the
        // original must hold the same value or it would differ from its copy.
        tileset->animations[1].currentTile = static_cast<short>(t + 100);
        tileset->animations[0].operations[2] = 5;
    }
    // Maps 0 and 1 use the two-digit lump names, map 101 the form with the number in front, and
    // the gap between them tests maps that were not filled.
    for (unsigned k : {0u, 1u, 101u}) {
        Map* map = rpg.maps[k];
        std::snprintf(map->name, sizeof map->name, "Map %u", k);
        map->tileset = static_cast<short>(k % 2);
        map->drawOrder = 1;
        map->tilemap.base.resize(6, 5);
        map->tilemap.base.cells[7] = static_cast<unsigned char>(k + 1);
        map->tilemap.upperLayerCount = 1;
        map->tilemap.upperLayers.assign(30, 0);
        map->tilemap.upperLayers[29] = 9;
        map->passability.resize(6, 5);
        map->passability.cells[0] = 0x8F;
        // The zones have a size of their own, unlike the tilemap and the walls, so a writer that
        // used the map's size for every layer would be caught.
        map->zones.resize(3, 2);
        map->zones.cells[5] = 2;
        map->doors[4].setX(3);
        map->doors[4].setY(2);
        map->doors[4].setEnabled(true);
        map->doors[4].links.emplace_back(4, static_cast<short>(k == 0 ? 1 : 0), 0, 0);
        map->npcs.push_back(std::make_unique<NPC>());
        map->npcs[0]->textbox = 1;
        map->npcs[0]->unused12to14[2] = -3;
        // Asking for the last slot first creates all the slots below it, so the list has its full
        // 300 entries before slot 0 is filled.
        NPCLocation* placement = map->npcLocations[NPCLocationList::slotCount - 1];
        map->npcLocations[0]->setID(0);
        map->npcLocations[0]->setX(2);
        map->npcLocations[0]->setY(3);
        map->npcLocations[0]->setDirection(2);
        placement->setID(-1);
    }
    rpg.heroes.push_back(std::make_unique<Hero>());
    std::strcpy(rpg.heroes[0]->name.data(), "Hero");
    rpg.heroes[0]->walkaboutSprite = 1;
    rpg.enemies.push_back(std::make_unique<Enemy>());
    rpg.enemies[0]->size = 2;
    rpg.formationSets.push_back(std::make_unique<EnemyFormationSet>());
    rpg.formationSets[0]->battleFrequency = 30;
    rpg.formations.push_back(std::make_unique<EnemyFormation>());
    rpg.formations[0]->backdrop = 1;
    rpg.items.push_back(std::make_unique<Item>());
    rpg.heroGraphics.push_back(std::make_unique<HeroGraphics>());
    // The last pixel of a 1280-pixel frame, with the highest value that fits in four bits.
    rpg.heroGraphics[0]->frames[7].pixels[1279] = 15;
    // The three sizes share a type but go to lumps of their own. At two pixels a byte their
    // records take 578, 1250 and 3200 bytes.
    rpg.smallEnemyGraphics.push_back(std::make_unique<PaletteGraphics>(34, 34));
    rpg.mediumEnemyGraphics.push_back(std::make_unique<PaletteGraphics>(50, 50));
    rpg.largeEnemyGraphics.push_back(std::make_unique<PaletteGraphics>(80, 80));
    rpg.largeEnemyGraphics[0]->pixels[6399] = 4;
    for (int w = 0; w < 2; ++w) {
        rpg.walkabouts.push_back(std::make_unique<WalkaboutGraphics>());
        rpg.walkabouts[static_cast<std::size_t>(w)]->frames[3].pixels[17] =
            static_cast<unsigned char>(w + 1);
    }
    rpg.textboxes.push_back(std::make_unique<Textbox>());
    rpg.textboxes.push_back(std::make_unique<Textbox>());
    std::strcpy(rpg.textboxes[1]->lines[0].data(), "Hello!");
    rpg.textboxes[1]->nextTextbox = -1;
    rpg.shops.push_back(std::make_unique<Shop>());
    rpg.tags.push_back(std::make_unique<Tag>());
    std::strcpy(rpg.tags[0]->name.data(), "door open");
    rpg.vehicles.push_back(std::make_unique<Vehicle>());
}

// Compares the records themselves, not the pointers. A fatal assertion leaves just this function,
// so different sizes end the comparison before an index can run past the shorter list, and the
// calling test goes on with its other parts.
template <class T>
void expectSameRecords(const RPG::Records<T>& a, const RPG::Records<T>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(*a[i] == *b[i]) << what << " " << i;
    }
}

template <class T>
void expectSame(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b, const char* what) {
    // Both must be there or both absent. Stopping here when they disagree keeps the comparison
    // below from following a null pointer.
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (a) {
        EXPECT_TRUE(*a == *b) << what;
    }
}

} // namespace

TEST(ArchiveWriter, WholeGameReadsBackEqual) {
    RPG original;
    fillGame(original);
    ArchiveWriter archive;
    addGame(archive, original, "GAME");
    Loaded game = load(archive);
    // The loader prints a line for a lump name it does not know, so empty output means that it
    // recognized the name of each lump written.
    EXPECT_EQ(game.output, "");
    const RPG& back = *game.rpg;
    expectSame(back.archinym, original.archinym, "archinym");
    expectSame(back.browse, original.browse, "browse");
    expectSame(back.binsize, original.binsize, "binsize");
    expectSame(back.masterPalette, original.masterPalette, "master palette");
    expectSame(back.font, original.font, "font");
    EXPECT_EQ(back.general, original.general);
    expectSameRecords(back.defPasses, original.defPasses, "defpass");
    expectSameRecords(back.palettes, original.palettes, "palettes");
    expectSameRecords(back.backdrops, original.backdrops, "backdrops");
    expectSameRecords(back.tilesets.nodes, original.tilesets.nodes, "tilesets");
    expectSameRecords(back.heroes, original.heroes, "heroes");
    expectSameRecords(back.enemies, original.enemies, "enemies");
    expectSameRecords(back.formationSets, original.formationSets, "formation sets");
    expectSameRecords(back.formations, original.formations, "formations");
    expectSameRecords(back.items, original.items, "items");
    expectSameRecords(back.heroGraphics, original.heroGraphics, "hero graphics");
    expectSameRecords(back.smallEnemyGraphics, original.smallEnemyGraphics, "small enemies");
    expectSameRecords(back.mediumEnemyGraphics, original.mediumEnemyGraphics, "medium");
    expectSameRecords(back.largeEnemyGraphics, original.largeEnemyGraphics, "large");
    expectSameRecords(back.walkabouts, original.walkabouts, "walkabouts");
    expectSameRecords(back.textboxes, original.textboxes, "text boxes");
    expectSameRecords(back.shops, original.shops, "shops");
    expectSameRecords(back.tags, original.tags, "tags");
    expectSameRecords(back.vehicles, original.vehicles, "vehicles");
    ASSERT_EQ(back.maps.getSize(), original.maps.getSize());
    // The numbers between the maps come back as empty maps: the map lumps list every number.
    const Map empty;
    for (unsigned k = 0; k < original.maps.getSize(); ++k) {
        ASSERT_NE(back.getMap(k), nullptr) << k;
        const Map& a = *back.getMap(k);
        // A number without a map in the original is compared with a default map.
        const Map& b = original.getMap(k) ? *original.getMap(k) : empty;
        EXPECT_STREQ(a.name, b.name) << k;
        EXPECT_EQ(a.tilemap, b.tilemap) << k;
        EXPECT_EQ(a.passability, b.passability) << k;
        EXPECT_EQ(a.zones, b.zones) << k;
        EXPECT_EQ(a.doors, b.doors) << k;
        EXPECT_EQ(a.getTileset(), b.getTileset()) << k;
        EXPECT_EQ(a.getDrawOrder(), b.getDrawOrder()) << k;
        expectSameRecords(a.npcs, b.npcs, "npcs");
        // A placements lump has arrays of 300 slots, so a map that has placements must come back
        // with all of them, and a map without any must not gain a list.
        ASSERT_EQ(a.npcLocations.size(), b.npcLocations.size() == 0 ? 0u : 300u) << k;
        if (b.npcLocations.size() > 0) {
            EXPECT_EQ(a.npcLocations.at(0)->getID(), 0);
            EXPECT_EQ(a.npcLocations.at(0)->x, 2);
            EXPECT_EQ(a.npcLocations.at(0)->y, 3);
            EXPECT_EQ(a.npcLocations.at(0)->direction, 2);
            // Slot 1 was created by the indexing in fillGame and never set, so it must come back
            // as an empty slot and not as NPC 0.
            EXPECT_EQ(a.npcLocations.at(1)->getID(), -1);
        }
    }
}
