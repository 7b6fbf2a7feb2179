#include "data/door_lumps.hpp"
#include "data/loader.hpp"
#include "data/record_parts.hpp"
#include "data/rpg.hpp"
#include "support/archive_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace fixture;

namespace {

// A record lump of `count` records of `size` bytes, record k filled with byte k + 1.
Bytes numberedRecords(int count, int size) {
    Bytes out;
    for (int k = 0; k < count; ++k) {
        out.insert(out.end(), static_cast<std::size_t>(size), static_cast<unsigned char>(k + 1));
    }
    return out;
}

// A tilemap lump of one layer whose cells are all `value`.
Bytes tilemapLump(int width, int height, unsigned char value) {
    return concat({bsaveHeader(width * height), words({width, height}),
                   filled(static_cast<std::size_t>(width * height), value)});
}

struct RecordingObserver : LoadObserver {
    void lumpLoaded(const LumpReport& report) override { reports.push_back(report); }
    std::vector<LumpReport> reports;
};

} // namespace

TEST(LoaderArchive, EmptyArchiveGivesEmptyDatabaseAndNoOutput) {
    Loaded game = load(Bytes{});
    EXPECT_EQ(game.output, "");
    EXPECT_EQ(game.rpg->maps.getSize(), 0u);
    EXPECT_EQ(game.rpg->getMap(0), nullptr);
    EXPECT_EQ(game.rpg->getStartMap(), 0);
    EXPECT_EQ(game.rpg->getStartPoint(), Point2D(0, 0));
}

namespace {

// An archive whose last lump the end of the file cuts `kept` bytes into its data.
Bytes cutLump(const std::string& name, const Bytes& data, std::size_t kept) {
    Bytes whole = oneLump(name, data);
    whole.resize(name.size() + 1 + 4 + kept);
    return whole;
}

// Five arrays of 300 placement words; slot 0 stands at (22, 8), NPC definition 2, facing left.
Bytes placementsLump() {
    Bytes bytes = concat({bsaveHeader(3000), filled(3000)});
    for (int slot : {0, 299}) {
        putWord(bytes, 7 + 2 * slot, 22);       // column
        putWord(bytes, 7 + 600 + 2 * slot, 9);  // row + 1
        putWord(bytes, 7 + 1200 + 2 * slot, 3); // NPC number + 1
        putWord(bytes, 7 + 1800 + 2 * slot, 3); // direction
        putWord(bytes, 7 + 2400 + 2 * slot, 1); // frame
    }
    return bytes;
}

} // namespace

// Whatever record the file holds the bytes of is there: maps that no lump names between those
// that lumps name, records that read on into the lumps after theirs, and the fields of a
// placement or door links lump that the end of the file cuts short.
TEST(LoaderArchive, EveryRecordTheFileHoldsIsThere) {
    struct Case {
        const char* what;
        Bytes archive;
        std::function<void(const RPG&)> expect;
    };
    ArchiveWriter gaps;
    for (const char* name : {"0.T", "GAME.T02", "5.T"}) {
        gaps.addLump(name, tilemapLump(3, 4, 9));
    }
    // Each backdrop lump holds one record and 100 bytes: its second record reads 63900 bytes of
    // the lumps after it.
    ArchiveWriter backdrops;
    for (int k = 0; k < 24; ++k) {
        backdrops.addLump(std::to_string(k) + ".MXS", filled(64100, static_cast<unsigned char>(k)));
    }
    backdrops.addLump("FILLER", filled(200 * 1000, 0xEE));
    // Each placement lump holds a third of its arrays and reads the rest from the lump after it.
    ArchiveWriter placements;
    for (int k = 0; k < 700; ++k) {
        Bytes part = placementsLump();
        part.resize(1000);
        placements.addLump(std::to_string(k) + ".L", part);
        placements.addLump("FILLER", filled(3000, 1));
    }
    Bytes doorLinks = concat({bsaveHeader(2000), filled(2000)});
    putWord(doorLinks, 7, 3);       // link 0: source door 3
    putWord(doorLinks, 7 + 400, 5); // destination door
    putWord(doorLinks, 7 + 800, 1); // destination map
    putWord(doorLinks, 7 + 1200, 8);
    for (int i = 1; i < 200; ++i) {
        putWord(doorLinks, 7 + 2 * i, -1); // no link
    }
    const Case cases[] = {
        {"maps 0, 2 and 5 make six maps, the others empty", gaps.bytes(),
         [](const RPG& rpg) {
             ASSERT_EQ(rpg.maps.getSize(), 6u);
             const Map* empty = rpg.getMap(1);
             ASSERT_NE(empty, nullptr);
             for (unsigned k : {1u, 3u, 4u}) {
                 EXPECT_EQ(rpg.getMap(k), empty) << k;
             }
             EXPECT_EQ(empty->tilemap.getWidth(), 0);
             EXPECT_EQ(empty->getTileset(), 0);
             for (unsigned k : {0u, 2u, 5u}) {
                 ASSERT_NE(rpg.getMap(k), nullptr) << k;
                 EXPECT_EQ(rpg.getMap(k)->tilemap.getTile(2, 3, 0), 9) << k;
             }
             EXPECT_EQ(rpg.getMap(6), nullptr);
             EXPECT_EQ(rpg.maps.getSize(), 6u) << "the getter never creates maps";
         }},
        {"24 backdrop lumps of a record and 100 bytes give 48 backdrops", backdrops.bytes(),
         [](const RPG& rpg) {
             ASSERT_EQ(rpg.backdrops.size(), 48u);
             // The second record of the last lump: its last 100 bytes, then the filler lump.
             const Backdrop& last = *rpg.backdrops[47];
             int own = 0;
             int filler = 0;
             for (int i = 0; i < last.getWidth() * last.getHeight(); ++i) {
                 own += last.getPixel(i) == 23;
                 filler += last.getPixel(i) == 0xEE;
             }
             EXPECT_EQ(own, 100);
             EXPECT_EQ(filler, 64000 - 100 - 11) << "all but the filler lump's header";
         }},
        {"700 placement lumps reading on into the lumps after them", placements.bytes(),
         [](const RPG& rpg) {
             ASSERT_EQ(rpg.maps.getSize(), 700u);
             for (unsigned k : {0u, 523u, 524u, 699u}) {
                 const NPCLocation* slot = rpg.getMap(k)->npcLocations.at(0);
                 ASSERT_NE(slot, nullptr) << k;
                 EXPECT_EQ(slot->x, 22) << k;
                 EXPECT_EQ(slot->y, 8) << k;
                 // Words read from the filler lump after it.
                 EXPECT_EQ(slot->getID(), 0x0101 - 1) << k;
                 EXPECT_EQ(slot->frame, 0x0101) << k;
                 EXPECT_EQ(rpg.getMap(k)->npcLocations.size(), 300u) << k;
             }
         }},
        {"placements cut after the column, row and NPC arrays and 100 bytes",
         cutLump("GAME.L00", placementsLump(), 7 + 1800 + 100),
         [](const RPG& rpg) {
             const Map* map = rpg.getMap(0);
             ASSERT_NE(map, nullptr);
             ASSERT_EQ(map->npcLocations.size(), 300u);
             const NPCLocation& first = *map->npcLocations.at(0);
             EXPECT_EQ(first.x, 22);
             EXPECT_EQ(first.y, 8);
             EXPECT_EQ(first.getID(), 2);
             EXPECT_EQ(first.direction, 3) << "within the 100 bytes of the direction array";
             EXPECT_EQ(first.frame, 0) << "past the end: nothing";
             const NPCLocation& last = *map->npcLocations.at(299);
             EXPECT_EQ(last.getID(), 2);
             EXPECT_EQ(last.direction, 0);
         }},
        {"door links cut after the source, destination door and map arrays",
         cutLump("GAME.D01", doorLinks, 7 + 1200),
         [](const RPG& rpg) {
             const Map* map = rpg.getMap(1);
             ASSERT_NE(map, nullptr);
             const auto& links = map->doors[3].links;
             ASSERT_EQ(links.size(), 1u);
             EXPECT_EQ(links[0].destDoor, 5);
             EXPECT_EQ(links[0].destMap, 1);
             EXPECT_EQ(links[0].extra1, 0) << "past the end: nothing";
             EXPECT_EQ(map->doors[0].links.size(), 0u) << "no link from slots without a source";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lump lump = Lump::fromBytes(c.archive);
        RPG rpg;
        RecordingObserver observer;
        loadArchive(lump, rpg, &observer);
        c.expect(rpg);
        for (const LumpReport& report : observer.reports) {
            EXPECT_FALSE(report.overreachCut) << report.name;
        }
    }
}

TEST(LoaderArchive, MapNumberFromTheLeadingNumberOfTheName) {
    ArchiveWriter archive;
    archive.addLump("100.T", tilemapLump(2, 2, 7));
    archive.addLump("X.P", tilemapLump(5, 1, 3));
    Loaded game = load(archive);
    ASSERT_EQ(game.rpg->maps.getSize(), 101u);
    EXPECT_EQ(game.rpg->getMap(100)->tilemap.getTile(1, 1, 0), 7);
    EXPECT_EQ(game.rpg->getMap(0)->passability.getTile(4, 0), 3);
}

TEST(LoaderArchive, MapNumberBeyondTheBoundIsReportedAndCreatesNothing) {
    ArchiveWriter archive;
    archive.addLump("40000.T", tilemapLump(2, 2, 7));
    archive.addLump("-3.P", tilemapLump(2, 2, 7));
    Loaded game = load(archive);
    EXPECT_EQ(game.rpg->maps.getSize(), 0u);
    EXPECT_EQ(game.output, "40000.T :: 15\n-3.P :: 15\n");
}

TEST(LoaderArchive, LayerSizesTheFileCannotHoldGiveBoundedLayers) {
    struct Case {
        int width, height;
        std::size_t cellBytes; // cells stored after the header
        short expectWidth, expectHeight;
    };
    const Case cases[] = {
        {0, 5, 10, 0, 0},
        {5, 0, 10, 0, 0},
        {-3, 4, 12, 0, 0},
        {4, -1, 12, 0, 0},
        {30000, 30000, 60000, 30000, 2}, // only the rows the file holds
        {32767, 32767, 10, 0, 0},        // not one whole row
    };
    for (const auto& c : cases) {
        Bytes lump = concat({bsaveHeader(0), words({c.width, c.height}), filled(c.cellBytes, 1)});
        // The lump claims more than the file holds; the layer keeps only what is there.
        for (const char* name : {"GAME.T00", "GAME.P00", "GAME.E00"}) {
            ArchiveWriter archive;
            archive.addLump(name, lump, 0x7FFFFFFF);
            Loaded game = load(archive);
            const Map& map = *game.rpg->getMap(0);
            for (const Layer* layer : {&map.tilemap.base, &map.passability, &map.zones}) {
                EXPECT_LE(layer->cells.size(), c.cellBytes) << name;
                EXPECT_EQ(layer->getTile(c.width, 0), 0) << name;
            }
            const Layer& filledLayer = name[5] == 'T'   ? map.tilemap.base
                                       : name[5] == 'P' ? map.passability
                                                        : map.zones;
            EXPECT_EQ(filledLayer.getWidth(), c.expectWidth) << name << c.width << "x" << c.height;
            EXPECT_EQ(filledLayer.getHeight(), c.expectHeight)
                << name << c.width << "x" << c.height;
            EXPECT_EQ(map.tilemap.getTile(0, 0, 1), -1);
            EXPECT_EQ(map.tilemap.getUpperLayerCount(), 0);
        }
    }
}

// A second tilemap lump for a map replaces the whole tilemap: with fewer layers, the upper
// layers of the first lump are gone, not kept under the new base layer.
TEST(LoaderArchive, ASecondTilemapWithFewerLayersClearsTheUpperLayers) {
    auto tilemapLump = [](short width, short height, int layers) {
        Tilemap tilemap;
        tilemap.base.resize(width, height);
        tilemap.base.cells.assign(tilemap.base.cells.size(), 5);
        tilemap.upperLayerCount = layers - 1;
        tilemap.upperLayers.assign(tilemap.base.cells.size() * (layers - 1), 9);
        return written([&](Lump& lump) { writeTilemap(lump, tilemap); });
    };
    for (auto [width, height] : {std::pair<short, short>{4, 3}, {5, 2}}) {
        ArchiveWriter archive;
        archive.addLump("GAME.T00", tilemapLump(4, 3, 3));
        archive.addLump("GAME.T00", tilemapLump(width, height, 1));
        Loaded game = load(archive);
        const Tilemap& tilemap = game.rpg->getMap(0)->tilemap;
        EXPECT_EQ(tilemap.getUpperLayerCount(), 0) << width << "x" << height;
        EXPECT_EQ(tilemap.getWidth(), width);
        EXPECT_EQ(tilemap.getTile(1, 1, 0), 5);
        EXPECT_EQ(tilemap.getTile(1, 1, 1), -1);
        EXPECT_EQ(tilemap.getTile(1, 1, 2), -1);
    }
}

// A second tilemap lump whose size the end of the file cuts delivers nothing: the map keeps the
// tilemap and the walls the first lumps gave.
TEST(LoaderArchive, ALumpCutInsideItsSizeLeavesTheMapAsItWas) {
    Tilemap tilemap;
    tilemap.base.resize(4, 3);
    tilemap.base.cells.assign(12, 5);
    Layer walls;
    walls.resize(4, 3);
    walls.cells.assign(12, 2);
    for (const char* name : {"GAME.T00", "GAME.P00"}) {
        ArchiveWriter archive;
        archive.addLump("GAME.T00", written([&](Lump& lump) { writeTilemap(lump, tilemap); }));
        archive.addLump("GAME.P00", written([&](Lump& lump) { lump << walls; }));
        Bytes bytes = archive.bytes();
        Bytes cut = concat({Bytes(name, name + std::strlen(name) + 1), Bytes{0, 0}});
        bytes.insert(bytes.end(), cut.begin(), cut.end());
        Loaded game = load(bytes);
        const Map& map = *game.rpg->getMap(0);
        EXPECT_EQ(map.tilemap, tilemap) << name;
        EXPECT_EQ(map.passability, walls) << name;
    }
}

TEST(LoaderArchive, RecordLumpsYieldSizeOverRecordSizeRoundedUp) {
    // 1273 bytes: the third hero starts at the lump's last byte and takes 635 bytes after it.
    Bytes heroes = numberedRecords(2, 636);
    heroes.push_back(3);
    ArchiveWriter archive;
    archive.addLump("GAME.DT0", heroes);
    archive.addLump("GAME.VEH", numberedRecords(8, 80));
    Loaded game = load(archive);
    ASSERT_EQ(game.rpg->heroes.size(), 3u);
    EXPECT_EQ(game.rpg->getHero(1)->numbersBeforeSprite[0], 0x0202);
    // Its name's characters are every second byte after the length: "GAME.VEH" gives 'A', 'E'.
    EXPECT_EQ(game.rpg->getHero(2)->name[0], 'A');
    EXPECT_EQ(game.rpg->getHero(2)->name[1], 'E');
    // The next lump is still read from its own header.
    ASSERT_EQ(game.rpg->vehicles.size(), 8u);
    EXPECT_EQ(game.output, "");

    Loaded even = load(oneLump("GAME.DT0", numberedRecords(2, 636)));
    EXPECT_EQ(even.rpg->heroes.size(), 2u);
}

TEST(LoaderArchive, EveryRecordRuleFillsItsList) {
    ArchiveWriter archive;
    archive.addLump("DEFPASS.BIN", numberedRecords(2, 322));
    archive.addLump("G.DT1", numberedRecords(2, 320));
    archive.addLump("G.EFS", numberedRecords(3, 50));
    archive.addLump("G.FOR", numberedRecords(2, 80));
    archive.addLump("G.ITM", numberedRecords(3, 200));
    archive.addLump("G.MXS", numberedRecords(1, 64000));
    archive.addLump("G.PT0", numberedRecords(1, 5120));
    archive.addLump("G.PT1", numberedRecords(2, 578));
    archive.addLump("G.PT2", numberedRecords(1, 1250));
    archive.addLump("G.PT3", numberedRecords(1, 3200));
    archive.addLump("G.PT4", numberedRecords(2, 1600));
    archive.addLump("G.SAY", numberedRecords(2, 400));
    archive.addLump("G.SHO", numberedRecords(4, 40));
    archive.addLump("G.TMN", numberedRecords(2, 42));
    archive.addLump("G.VEH", numberedRecords(2, 80));
    Loaded game = load(archive);
    const RPG& rpg = *game.rpg;
    EXPECT_EQ(rpg.defPasses.size(), 2u);
    EXPECT_EQ(rpg.enemies.size(), 2u);
    EXPECT_EQ(rpg.formationSets.size(), 3u);
    EXPECT_EQ(rpg.formations.size(), 2u);
    EXPECT_EQ(rpg.items.size(), 3u);
    EXPECT_EQ(rpg.backdrops.size(), 1u);
    EXPECT_EQ(rpg.heroGraphics.size(), 1u);
    ASSERT_EQ(rpg.smallEnemyGraphics.size(), 2u);
    EXPECT_EQ(rpg.smallEnemyGraphics[0]->getWidth(), 34);
    ASSERT_EQ(rpg.mediumEnemyGraphics.size(), 1u);
    EXPECT_EQ(rpg.mediumEnemyGraphics[0]->getHeight(), 50);
    ASSERT_EQ(rpg.largeEnemyGraphics.size(), 1u);
    EXPECT_EQ(rpg.largeEnemyGraphics[0]->getWidth(), 80);
    EXPECT_EQ(rpg.walkabouts.size(), 2u);
    EXPECT_EQ(rpg.textboxes.size(), 2u);
    EXPECT_EQ(rpg.shops.size(), 4u);
    EXPECT_EQ(rpg.tags.size(), 2u);
    EXPECT_EQ(rpg.vehicles.size(), 2u);
    // Record k of each lump was read from its own bytes.
    EXPECT_EQ(rpg.getEnemy(1)->picture, 0x0202);
    EXPECT_EQ(rpg.getBackdrop(0)->getPixel(0), 1);
    EXPECT_EQ(game.output, "");
}

TEST(LoaderArchive, UnknownLumpPrintsOneLineAndChangesNothing) {
    ArchiveWriter archive;
    archive.addLump("README", filled(10, 'x'));
    archive.addLump("GAME.VEH", numberedRecords(1, 80));
    Loaded game = load(archive);
    EXPECT_EQ(game.output, "README :: 10\n");
    EXPECT_EQ(game.rpg->vehicles.size(), 1u);
    EXPECT_EQ(game.rpg->maps.getSize(), 0u);
}

TEST(LoaderArchive, NegativeSizeCountsAsEmptyAndNeverMovesBack) {
    ArchiveWriter archive;
    archive.addLump("JUNK", {}, -5);
    archive.addLump("G.DT0", {}, -1);
    archive.addLump("GAME.VEH", numberedRecords(1, 80));
    Loaded game = load(archive);
    EXPECT_EQ(game.output, "JUNK :: -5\n");
    EXPECT_EQ(game.rpg->heroes.size(), 0u);
    EXPECT_EQ(game.rpg->vehicles.size(), 1u);
}

TEST(LoaderArchive, DeclaredSizeBeyondTheFileAddsNoRecordsTheFileCannotHold) {
    ArchiveWriter archive;
    archive.addLump("G.DT0", numberedRecords(1, 636), 636 * 1000000);
    archive.addLump("G.SAY", numberedRecords(1, 10), 0x7FFFFFFF);
    Loaded game = load(archive);
    // The first lump swallows the rest of the file: its second hero is read from the 23 bytes
    // left, and no more records are made up for the bytes the file does not hold.
    EXPECT_EQ(game.rpg->heroes.size(), 2u);
    EXPECT_EQ(game.rpg->textboxes.size(), 0u);

    Loaded boxes = load(oneLump("G.SAY", filled(10, 1)));
    ASSERT_EQ(boxes.rpg->textboxes.size(), 1u); // a short last record still counts
}

TEST(LoaderArchive, HandlerThatReadsLessDoesNotShiftTheNextLump) {
    ArchiveWriter archive;
    Bytes general = concat({bsaveHeader(1000), filled(1093)});
    putWord(general, 7 + 2 * 104, 2);
    archive.addLump("GAME.GEN", general);
    archive.addLump("GAME.VEH", numberedRecords(1, 80));
    Loaded game = load(archive);
    EXPECT_EQ(game.rpg->getStartMap(), 2);
    EXPECT_EQ(game.rpg->vehicles.size(), 1u);
}

TEST(LoaderArchive, MapHeadersStepByTheRecordSizeTable) {
    struct Case {
        const char* what;
        std::vector<int> table; // empty: no BINSIZE.BIN lump
        int step;               // the record size the headers must be read at
    };
    const Case cases[] = {
        {"no table", {}, 40},
        {"short table", {0, 64, 0}, 40},
        {"entry 60", {0, 0, 0, 0, 60}, 60},
        {"entry 0", {0, 0, 0, 0, 0}, 40},
        {"entry -4", {0, 0, 0, 0, -4}, 40},
        {"entry 0xFFFF", {0, 0, 0, 0, 0xFFFF}, 40},
    };
    for (const auto& c : cases) {
        ArchiveWriter archive;
        if (!c.table.empty()) {
            Bytes table;
            for (int entry : c.table) {
                table = concat({table, words({entry})});
            }
            archive.addLump("BINSIZE.BIN", table);
        }
        Bytes headers = filled(static_cast<std::size_t>(3 * c.step));
        for (int k = 0; k < 3; ++k) {
            putWord(headers, static_cast<std::size_t>(k * c.step), 10 + k);      // tileset word
            putWord(headers, static_cast<std::size_t>(k * c.step + 32), 20 + k); // drawOrder
        }
        archive.addLump("GAME.MAP", headers);
        archive.addLump("GAME.VEH", numberedRecords(1, 80));
        Loaded game = load(archive);
        ASSERT_EQ(game.rpg->maps.getSize(), 3u) << c.what;
        for (unsigned k = 0; k < 3; ++k) {
            EXPECT_EQ(game.rpg->getMap(k)->getTileset(), static_cast<short>(10 + k)) << c.what;
            EXPECT_EQ(game.rpg->getMap(k)->getDrawOrder(), static_cast<short>(20 + k)) << c.what;
        }
        // After the last record the stream goes on at the end of the lump.
        EXPECT_EQ(game.rpg->vehicles.size(), 1u) << c.what;
    }
}

TEST(LoaderArchive, MapsNumberedByRecordStopAtTheHighestMapNumber) {
    // One-byte header records would otherwise make a map of every byte of the lump.
    ArchiveWriter archive;
    archive.addLump("BINSIZE.BIN", words({0, 0, 0, 0, 1}));
    archive.addLump("GAME.MAP", filled(maxMapNumber + 100, 1));
    archive.addLump("GAME.VEH", numberedRecords(1, 80));
    Loaded game = load(archive);
    EXPECT_EQ(game.rpg->maps.getSize(), static_cast<unsigned>(maxMapNumber) + 1);
    EXPECT_EQ(game.rpg->getMap(maxMapNumber)->getTileset(), 0x0101);
    EXPECT_EQ(game.rpg->vehicles.size(), 1u);
}

TEST(LoaderArchive, OptionalRecordsAreReplacedByALaterLump) {
    ArchiveWriter archive;
    archive.addLump("ARCHINYM.LMP", Bytes{'O', 'L', 'D', '\n', 'x', '\n'});
    archive.addLump("ARCHINYM.LMP", Bytes{'N', 'E', 'W', '\r', '\n', 'y', '\n'});
    archive.addLump("BINSIZE.BIN", filled(11, 1));
    Loaded game = load(archive);
    ASSERT_NE(game.rpg->archinym, nullptr);
    EXPECT_STREQ(game.rpg->archinym->firstLine.data(), "NEW");
    EXPECT_STREQ(game.rpg->archinym->secondLine.data(), "y");
    ASSERT_NE(game.rpg->binsize, nullptr);
    EXPECT_EQ(game.rpg->binsize->sizes.size(), 5u);
}

TEST(LoaderArchive, PalettesFollowASixteenByteHeader) {
    Loaded two =
        load(oneLump("GAME.PAL", concat({filled(16, 0xEE), filled(16, 0xC8), filled(16, 3)})));
    ASSERT_EQ(two.rpg->palettes.size(), 2u);
    EXPECT_EQ((*two.rpg->getPalette(0))[5], 200);
    EXPECT_EQ((*two.rpg->getPalette(1))[0], 3);
    Loaded none = load(oneLump("GAME.PAL", filled(16, 0xEE)));
    EXPECT_EQ(none.rpg->palettes.size(), 0u);
}

TEST(LoaderArchive, TilesetsAndTheirAnimationsInOrder) {
    Bytes animations = filled(160);
    putWord(animations, 0, 64);      // tileset 0, pattern 1 start tile
    putWord(animations, 40, 100);    // tileset 0, pattern 2
    putWord(animations, 80 + 40, 7); // tileset 1, pattern 2
    ArchiveWriter archive;
    archive.addLump("GAME.TAP", animations);
    archive.addLump("GAME.TIL", concat({filled(64000, 5), filled(64000, 6)}));
    Loaded game = load(archive);
    ASSERT_EQ(game.rpg->tilesets.size(), 2u);
    EXPECT_EQ(game.rpg->getMaptile(0)->animations[0].getTile(), 64);
    EXPECT_EQ(game.rpg->getMaptile(0)->animations[1].getTile(), 100);
    EXPECT_EQ(game.rpg->getMaptile(1)->animations[1].getTile(), 7);
    EXPECT_EQ(game.rpg->getMaptile(1)->getTile(0)->getPixel(0), 6);
    EXPECT_EQ(game.rpg->getMaptile(2), nullptr);
}

TEST(LoaderArchive, NPCDefinitionsAndPlacementsOfAMap) {
    Bytes npcs = concat({bsaveHeader(60), filled(30), filled(30)});
    putWord(npcs, 7 + 30, 4); // NPC 1 picture
    Bytes placements = concat({bsaveHeader(3000), filled(3000)});
    putWord(placements, 7 + 0, 5);    // placement 0 column
    putWord(placements, 7 + 600, 4);  // row + 1
    putWord(placements, 7 + 1200, 2); // NPC number + 1
    ArchiveWriter archive;
    archive.addLump("GAME.N01", npcs);
    archive.addLump("1.N", concat({bsaveHeader(30), filled(30)})); // appends
    archive.addLump("GAME.L01", placements);
    Loaded game = load(archive);
    const Map* map = game.rpg->getMap(1);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->npcs.size(), 3u);
    EXPECT_EQ(map->npcs[1]->getPicture(), 4);
    const NPCLocation* placement = map->npcLocations.at(0);
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->x, 5);
    EXPECT_EQ(placement->y, 3);
    EXPECT_EQ(placement->getID(), 1);
}

TEST(LoaderArchive, LoadStopsAtABrokenHeader) {
    struct Case {
        const char* what;
        Bytes tail; // after one good lump
    };
    std::string longName(80, 'A');
    const Case cases[] = {
        {"name without its terminator at the end", Bytes{'R', 'E', 'A', 'D'}},
        {"name of 80 characters", concat({Bytes(longName.begin(), longName.end()),
                                          {0},
                                          words({0, 0}),
                                          oneLump("GAME.SHO", numberedRecords(1, 40))})},
    };
    for (const auto& c : cases) {
        Loaded game = load(concat({oneLump("GAME.VEH", numberedRecords(1, 80)), c.tail}));
        EXPECT_EQ(game.rpg->vehicles.size(), 1u) << c.what;
        EXPECT_EQ(game.rpg->shops.size(), 0u) << c.what;
        EXPECT_EQ(game.output, "") << c.what;
    }
    // 79 characters is the longest name.
    std::string name79(79, 'B');
    Loaded game = load(oneLump(name79, filled(3)));
    EXPECT_EQ(game.output, name79 + " :: 3\n");
}

// The archive name's lines are read within the lump: a line that is too long or not ended
// keeps its first 79 characters and the rest of the archive still loads.
TEST(LoaderArchive, ArchinymLinesStayInsideTheirLump) {
    for (bool ended : {true, false}) {
        ArchiveWriter archive;
        std::string line(100, 'z');
        Bytes text(line.begin(), line.end());
        if (ended) {
            text.push_back('\n');
        }
        archive.addLump("ARCHINYM.LMP", text);
        archive.addLump("GAME.VEH", numberedRecords(1, 80));
        Loaded game = load(archive);
        EXPECT_EQ(game.rpg->vehicles.size(), 1u) << ended;
        ASSERT_NE(game.rpg->archinym, nullptr);
        EXPECT_EQ(std::string(game.rpg->archinym->firstLine.data()), std::string(79, 'z'));
    }
}

TEST(LoaderArchive, ObserverHearsOfEveryLump) {
    ArchiveWriter archive;
    archive.addLump("GAME.T02", tilemapLump(2, 2, 1));
    archive.addLump("README", filled(4));
    archive.addLump("GAME.DT0", numberedRecords(2, 636), 636 * 3);
    Lump lump = Lump::fromBytes(archive.bytes());
    RPG rpg;
    RecordingObserver observer;
    testing::internal::CaptureStdout();
    loadArchive(lump, rpg, &observer);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "README :: 4\n");
    ASSERT_EQ(observer.reports.size(), 3u);
    const LumpReport& tilemap = observer.reports[0];
    EXPECT_EQ(tilemap.offset, 0);
    EXPECT_EQ(tilemap.name, "GAME.T02");
    EXPECT_EQ(tilemap.rule, 6);
    EXPECT_EQ(tilemap.map, 2);
    EXPECT_EQ(tilemap.dataOffset, 9 + 4);
    EXPECT_EQ(tilemap.declaredSize, 15);
    EXPECT_EQ(tilemap.bytesAvailable, 15);
    const LumpReport& unknown = observer.reports[1];
    EXPECT_EQ(unknown.offset, 9 + 4 + 15);
    EXPECT_EQ(unknown.rule, 0);
    const LumpReport& heroes = observer.reports[2];
    EXPECT_EQ(heroes.rule, 19);
    EXPECT_EQ(heroes.declaredSize, 636 * 3);
    EXPECT_EQ(heroes.bytesAvailable, 636 * 2); // cut short
    EXPECT_EQ(heroes.records, 2);
}

TEST(LoaderArchive, UnopenedFileLoadsNothing) {
    Lump lump("/nonexistent/rpgplay/game.rpg");
    lump.read();
    RPG rpg;
    testing::internal::CaptureStdout();
    lump >> rpg;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(rpg.maps.getSize(), 0u);
    EXPECT_FALSE(lump.openError().empty());
}

// A lump of one record whose header the end of the file cuts delivers nothing: the record the
// earlier lump of that kind gave stays, whole lumps and map lumps alike.
TEST(LoaderArchive, ALastOneRecordLumpCutInItsHeaderKeepsTheEarlierRecord) {
    Bytes doorLinks = bsaveHeader(5 * 2 * doorLinkSlots);
    for (int k = 0; k < 5 * doorLinkSlots; ++k) {
        doorLinks.insert(doorLinks.end(), {static_cast<unsigned char>(k % 7), 0});
    }
    const std::pair<const char*, Bytes> lumps[] = {
        {"ARCHINYM.LMP", Bytes{'a', 'b', '\n', 'c', '\n'}},
        {"BROWSE.TXT", filled(Browse::recordSize, 3)},
        {"BINSIZE.BIN", words({60, 70, 80})},
        {"GAME.FNT", concat({bsaveHeader(Font::byteCount), filled(Font::byteCount, 0x5A)})},
        {"GAME.MAS", concat({bsaveHeader(6 * 256), filled(6 * 256, 9), bsaveHeader()})},
        {"GAME.D00", doorLinks},
        {"GAME.L00", concat({bsaveHeader(), filled(5 * 2 * NPCLocationList::slotCount, 2)})},
    };
    for (const auto& [name, data] : lumps) {
        Bytes whole = oneLump(name, data);
        Bytes cut = concat({whole, Bytes(name, name + std::strlen(name) + 1), Bytes{0, 0}});
        Bytes cutOnly = concat({Bytes(name, name + std::strlen(name) + 1), Bytes{0, 0}});
        Loaded alone = load(whole);
        Loaded withCut = load(cut);
        Loaded nothing = load(cutOnly);
        EXPECT_NE(firstDifference(*alone.rpg, *nothing.rpg), "") << name << ": a record to keep";
        EXPECT_EQ(firstDifference(*alone.rpg, *withCut.rpg), "") << name;
    }
}

// A record may still run past its lump into the next one, but all lumps together read at most
// half the file and 1 MiB from bytes past their own ends: of many one-byte backdrop lumps whose
// record each reads 63999 bytes of the file after it, the first ones give their backdrop, the
// rest give nothing and are reported, while a whole lump still gives its backdrop.
TEST(LoaderArchive, RecordsPastTheirLumpShareAnAllowanceOfHalfTheFile) {
    ArchiveWriter archive;
    constexpr int shortLumps = 40;
    addShortBackdrops(archive, shortLumps);
    archive.addLump("LAST.MXS", filled(64000, 3));
    archive.addLump("FILLER", filled(70000, 1));
    const auto allowed = static_cast<std::size_t>(
        overreachAllowance(static_cast<std::int64_t>(archive.bytes().size())) / backdropBytesPast);
    ASSERT_LT(allowed, shortLumps);
    Lump lump = Lump::fromBytes(archive.bytes());
    RPG rpg;
    RecordingObserver observer;
    loadArchive(lump, rpg, &observer);
    ASSERT_EQ(rpg.backdrops.size(), allowed + 1);
    EXPECT_EQ(rpg.backdrops[allowed]->getPixel(0), 3);
    for (std::size_t k = 0; k < observer.reports.size(); ++k) {
        EXPECT_EQ(observer.reports[k].overreachCut, k >= allowed && k < shortLumps) << k;
    }
}
