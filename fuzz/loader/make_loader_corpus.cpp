// Writes the loader's seed corpus: small archives that between them reach every dispatch rule,
// the map lumps in both name forms, and the broken headers the loader must survive.
//
//     make_loader_corpus DIRECTORY
#include "data/archive_writer.hpp"
#include "data/door_lumps.hpp"
#include "data/rpg.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Deterministic filler, so that records have varied fields and the corpus never changes.
Bytes noise(std::size_t count, std::uint32_t seed) {
    Bytes out(count);
    for (auto& b : out) {
        // A linear congruential step; unsigned arithmetic wraps at 32 bits by definition, so the
        // bytes are the same on every platform.
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat after a few
        // steps. Seed 1 steps to 1103527590, which shifted is 16838, and its low byte, 198, comes
        // out first.
        b = static_cast<unsigned char>(seed >> 16);
    }
    return out;
}

Bytes written(const std::function<void(Lump&)>& fill) {
    // Gives `fill` an empty lump in memory and returns what it wrote, so that seeds are made with
    // the same stream operators and writers as real lumps.
    Lump lump = Lump::inMemory();
    fill(lump);
    return lump.bytes();
}

Bytes layer(short width, short height, std::uint32_t seed, int extraLayers = 0) {
    return written([&](Lump& lump) {
        // The header is given the cells of one layer, while the noise covers them all: layer(6, 4,
        // 11, 2) passes 24 here and writes 72 cell bytes after the two shorts.
        lump.writeBSAVE(static_cast<short>(width * height));
        lump << width << height;
        Bytes cells = noise(static_cast<std::size_t>(width * height * (1 + extraLayers)), seed);
        lump.writeBuffer(reinterpret_cast<const char*>(cells.data()),
                         static_cast<int>(cells.size()));
    });
}

Bytes withBsave(const Bytes& data) {
    return written([&](Lump& lump) {
        // The size has to fit a short, so `data` may hold up to 32767 bytes; the largest use below
        // has 3000.
        lump.writeBSAVE(static_cast<short>(data.size()));
        lump.writeBuffer(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()));
    });
}

Bytes doorLinks(DoorLinkForm form, std::uint32_t seed) {
    // A scratch map, there only because writeDoorLinks takes its links from one.
    Map map;
    Bytes pick = noise(40, seed);
    // Bytes are used in pairs, so 40 of them make 20 links. The first byte picks the door the link
    // hangs on and, modulo 3, the second argument; the other, modulo 100, is the first argument. A
    // pair 7, 130 gives a link of (30, 1, 1, 2).
    for (std::size_t i = 0; i + 1 < pick.size(); i += 2) {
        map.doors[pick[i] % Map::doorCount].links.emplace_back(pick[i + 1] % 100, pick[i] % 3, 1,
                                                               2);
    }
    return written([&](Lump& lump) { writeDoorLinks(lump, map, form); });
}

// A small game with something in most parts and no full-screen pictures.
Bytes smallGame() {
    RPG rpg;
    rpg.binsize = std::make_unique<Binsize>();
    rpg.binsize->sizes = {0, 64, 0, 0, 44};
    rpg.general.startMap = 1;
    rpg.general.startX = 2;
    rpg.general.startY = 3;
    for (unsigned k = 0; k < 3; ++k) {
        // Indexing is what brings the map into being: nothing else here adds one. The same holds
        // for npcLocations[0] below.
        Map* map = rpg.maps[k];
        std::snprintf(map->name, sizeof map->name, "map %u", k);
        map->tilemap.base.resize(static_cast<short>(4 + k), 3);
        map->tilemap.upperLayerCount = 1;
        // One upper layer needs as many cells as the base; a higher count would need that many
        // times more.
        map->tilemap.upperLayers = noise(map->tilemap.base.cells.size(), k);
        // Stays 4 by 3 while the tilemap grows with `k`, so in maps 1 and 2 the two grids differ
        // in size. The 12 bytes of noise must match this size.
        map->passability.resize(4, 3);
        map->passability.cells = noise(12, k + 10);
        map->doors[k].setX(1);
        map->doors[k].setY(1);
        map->doors[k].setEnabled(true);
        // The second argument runs 1, 2, 0 over the three maps, which closes a ring.
        map->doors[k].links.emplace_back(0, static_cast<short>((k + 1) % 3), 0, 0);
        map->npcs.push_back(std::make_unique<NPC>());
        // Refers to the second text box, the one that says "Hello"; two boxes are added below so
        // that number 1 exists.
        map->npcs[0]->textbox = 1;
        map->npcLocations[0]->setID(0);
        map->npcLocations[0]->setX(2);
        map->npcLocations[0]->setY(1);
    }
    rpg.heroes.push_back(std::make_unique<Hero>());
    rpg.textboxes.push_back(std::make_unique<Textbox>());
    rpg.textboxes.push_back(std::make_unique<Textbox>());
    std::snprintf(rpg.textboxes[1]->lines[0].data(), 39, "Hello");
    rpg.palettes.push_back(std::make_unique<TuvoPalette>());
    rpg.walkabouts.push_back(std::make_unique<WalkaboutGraphics>());
    rpg.formationSets.push_back(std::make_unique<EnemyFormationSet>());
    rpg.formationSets[0]->formations[3] = 1;
    rpg.formations.push_back(std::make_unique<EnemyFormation>());
    rpg.enemies.push_back(std::make_unique<Enemy>());
    ArchiveWriter archive;
    addGame(archive, rpg, "SMALL");
    return archive.bytes();
}

struct Seed {
    // The name inside the output directory. It must be unique, since a second seed of the same
    // name would overwrite the first.
    std::string file;
    Bytes bytes;
};

// `declared` is the size passed to the archive writer for the lump and may differ from the bytes
// given, which is how the broken headers are made. The overload below declares the true size.
Bytes oneLump(const std::string& name, const Bytes& data, int declared) {
    ArchiveWriter archive;
    archive.addLump(name, data, declared);
    return archive.bytes();
}

Bytes oneLump(const std::string& name, const Bytes& data) {
    return oneLump(name, data, static_cast<int>(data.size()));
}

// A record-size table, then map header records laid out by it.
Bytes binsizeThenMap(std::initializer_list<short> sizes, const Bytes& headers) {
    ArchiveWriter a;
    // The size table goes in ahead of the headers that are cut up by it.
    a.addLump("BINSIZE.BIN", written([&](Lump& l) {
                  for (short s : sizes) {
                      l << s;
                  }
              }));
    a.addLump("G.MAP", headers);
    return a.bytes();
}

std::vector<Seed> seeds() {
    std::vector<Seed> out;
    auto add = [&](const std::string& file, Bytes bytes) {
        out.push_back({file, std::move(bytes)});
    };
    // Raised for each entry of the table below, so that no two records share their filler. An
    // entry put in the middle shifts the seeds, and so the contents, of all the record files after
    // it.
    std::uint32_t seed = 1;
    // One lump for each rule that takes records or a single record.
    struct RecordLump {
        const char* name;
        std::size_t bytes;
    };
    const RecordLump records[] = {
        {"DEFPASS.BIN", 644}, {"G.DT0", 1272}, {"G.DT1", 640},  {"G.EFS", 100},  {"G.FOR", 160},
        {"G.ITM", 400},       {"G.SHO", 80},   {"G.TMN", 84},   {"G.VEH", 160},  {"G.SAY", 800},
        {"G.PT1", 578},       {"G.PT2", 1250}, {"G.PT3", 3200}, {"G.PT4", 1600}, {"G.PT0", 5120},
        {"G.PAL", 48},        {"G.MAS", 1550}, {"G.FNT", 2055}, {"G.GEN", 1007}, {"BROWSE.TXT", 80},
        {"G.TAP", 160},       {"G.TIL", 3000}, {"G.MXS", 2500}, {"G.DOX", 1200}, {"G.MN", 160},
        {"G.MAP", 120},
    };
    for (const auto& r : records) {
        std::string file = std::string("record-") + r.name;
        add(file, oneLump(r.name, noise(r.bytes, seed++)));
    }
    // The first line ends in CR LF and the second in LF alone, so both line endings are covered.
    add("archinym", oneLump("ARCHINYM.LMP", Bytes{'g', 'a', 'm', 'e', '\r', '\n', 'x', '\n'}));
    // The fifth size is that of a map header, so 180 bytes at 60 each make three records.
    add("binsize-then-map", binsizeThenMap({0, 64, 0, 0, 60}, noise(180, 7)));
    add("binsize-zero-map", [&] {
        ArchiveWriter a;
        // Ten zero bytes are five sizes of zero: a record size that can serve neither as a step
        // nor as a divisor.
        a.addLump("BINSIZE.BIN", Bytes(10, 0));
        a.addLump("G.MAP", noise(80, 8));
        return a.bytes();
    }());
    // The map number stands either after the letter, as in G.T03, or before the dot, as in 120.T;
    // the seeds for the map lumps mix both forms.
    add("tilemap-digits", oneLump("G.T03", layer(6, 4, 11, 2)));
    add("tilemap-numbered", oneLump("120.T", layer(3, 2, 12, 1)));
    add("tilemap-tiny", oneLump("G.T00", layer(2, 1, 13)));
    add("passability", oneLump("G.P01", layer(5, 5, 14)));
    add("zones-numbered", oneLump("7.E", layer(4, 2, 15)));
    add("door-links-short", oneLump("G.D02", doorLinks(DoorLinkForm::Short, 16)));
    add("door-links-wide", oneLump("130.D", doorLinks(DoorLinkForm::Wide, 17)));
    add("npc-placements", oneLump("G.L00", withBsave(noise(3000, 18))));
    add("npc-definitions", oneLump("G.N00", withBsave(noise(90, 19))));
    add("npc-definitions-numbered", oneLump("3.N", withBsave(noise(60, 20))));
    add("negative-size", oneLump("G.DT0", noise(40, 21), -100));
    // Only 15 below the largest int, so adding an offset of 16 or more to this size would
    // overflow; the lump really holds 400 bytes.
    add("huge-size", oneLump("G.SAY", noise(400, 22), 0x7FFFFFF0));
    add("unknown", oneLump("README", noise(10, 23)));
    // Written raw and not through ArchiveWriter, which would complete the entry: the file stops in
    // the middle of the lump's name.
    add("unterminated-name", Bytes{'G', '.', 'V', 'E'});
    add("small-game", smallGame());
    // Small forms of the lumps that would build far more than their bytes hold: a high map
    // number, one-byte map header records, layers far larger than the file, and records and
    // placements that reach past their lumps into the bytes after them.
    add("amplifier-high-map", oneLump("32767.T", Bytes{}));
    // With a header size of 1, these 200 bytes stand for 200 maps.
    add("amplifier-tiny-bins", binsizeThenMap({0, 0, 0, 0, 1}, noise(200, 24)));
    add("amplifier-past-the-end", [&] {
        ArchiveWriter a;
        // Claims 32767 by 32767 cells, over a thousand million, and ends right after the two
        // numbers.
        Bytes hugeLayer = written([](Lump& l) {
            l.writeBSAVE(0);
            l << short{32767} << short{32767};
        });
        for (const char* name : {"1.T", "2.P", "3.E"}) {
            a.addLump(name, hugeLayer);
        }
        for (const char* name : {"4.MXS", "5.TIL", "6.L", "7.D", "8.N"}) {
            a.addLump(name, Bytes{1});
        }
        // Must stay last: these are the bytes that a read past the end of the one-byte lumps lands
        // in.
        a.addLump("FILLER", noise(900, 25));
        return a.bytes();
    }());
    // Tile animation records that run every operation code.
    add("tile-animations", oneLump("G.TAP", written([](Lump& lump) {
                                       TileAnimationPattern pattern;
                                       pattern.startTile = 150;
                                       // Operations and operands pair up by index: the eighth step
                                       // is 5 with 1, the ninth 3 with -4. The pattern is written
                                       // twice so that the lump holds two records.
                                       pattern.operations = {3, 5, 1, 2, 4, 0, 9, 5, 3};
                                       pattern.operands = {1, 2, 1, 12, 3, 0, 0, 1, -4};
                                       lump << pattern << pattern;
                                   })));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_loader_corpus DIRECTORY\n");
        return 2;
    }
    std::filesystem::path directory = argv[1];
    // An existing directory is no error, so the corpus can be written again over an old one; files
    // that are no longer among the seeds stay there.
    std::filesystem::create_directories(directory);
    for (const auto& seed : seeds()) {
        std::FILE* file = std::fopen((directory / seed.file).c_str(), "wb");
        // The null test comes first and keeps fwrite from a file that did not open. A short write
        // counts as a failure too, and the first failure ends the run with the earlier files left
        // in place.
        if (!file ||
            std::fwrite(seed.bytes.data(), 1, seed.bytes.size(), file) != seed.bytes.size()) {
            std::fprintf(stderr, "make_loader_corpus: cannot write %s\n", seed.file.c_str());
            return 1;
        }
        std::fclose(file);
    }
    return 0;
}
