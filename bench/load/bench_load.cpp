// Load speed of a large archive: 200 maps with tilemaps and layers, 100 tilesets, 100 backdrops,
// sprites and text boxes, about 20 MB. The plain read of the same file into memory runs first,
// so that both figures come from one run with the file in the page cache. The backdrop codec,
// the load's and the build's largest pass over the bytes, is measured on its own beside them.
#include "data/archive_writer.hpp"
#include "data/rpg.hpp"
#include "pictures/backdrop.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A linear congruential step that wraps modulo 2^32. The low eight bits of such a state repeat
// every 256 steps, so they are shifted out: callers keep only the low bits of the result, and
// without the shift their data would cycle every 256 values.
std::uint32_t nextRandom(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// The state is the caller's and moves on one step per byte, so successive fills continue one
// sequence instead of repeating it.
void fillBytes(unsigned char* bytes, std::size_t count, std::uint32_t& state) {
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<unsigned char>(nextRandom(state));
    }
}

// Fills an empty game. One generator with a fixed seed runs through all the fills, so every run
// measures the same bytes; a fill added or moved here changes the data of those after it.
void buildLargeGame(RPG& rpg) {
    std::uint32_t state = 12345;
    for (int t = 0; t < 100; ++t) {
        MaptileNode* tileset = rpg.tilesets[static_cast<unsigned>(t)];
        tileset->tiles.resize(MaptileNode::tileCount);
        for (auto& tile : tileset->tiles) {
            fillBytes(tile.pixels.data(), tile.pixels.size(), state);
        }
    }
    for (int b = 0; b < 100; ++b) {
        auto backdrop = std::make_unique<Backdrop>();
        fillBytes(backdrop->pixels.data(), backdrop->pixels.size(), state);
        rpg.backdrops.push_back(std::move(backdrop));
    }
    for (unsigned k = 0; k < 200; ++k) {
        Map* map = rpg.maps[k];
        map->tilemap.base.resize(80, 60);
        fillBytes(map->tilemap.base.cells.data(), map->tilemap.base.cells.size(), state);
        map->tilemap.upperLayerCount = 2;
        // Both upper layers lie end to end in one array: 2 * 80 * 60 = 9600 cells. The size is
        // taken from the base layer, which must be resized first.
        map->tilemap.upperLayers.resize(2 * map->tilemap.base.cells.size());
        fillBytes(map->tilemap.upperLayers.data(), map->tilemap.upperLayers.size(), state);
        map->passability.resize(80, 60);
        map->zones.resize(80, 60);
        for (int n = 0; n < 20; ++n) {
            map->npcs.push_back(std::make_unique<NPC>());
            // Placement n refers to NPC n, so each of the 20 placements names an NPC pushed just
            // before it.
            map->npcLocations[static_cast<unsigned>(n)]->setID(static_cast<short>(n));
        }
        for (int d = 0; d < 20; ++d) {
            // The modulo keeps the number within the 200 maps: map 0 gets 1, and map 199 wraps
            // round to 0.
            map->doors[static_cast<std::size_t>(d)].links.emplace_back(d, (k + 1) % 200, 0, 0);
        }
    }
    for (int w = 0; w < 300; ++w) {
        auto set = std::make_unique<WalkaboutGraphics>();
        for (auto& frame : set->frames) {
            for (auto& p : frame.pixels) {
                // Masked to 0..15, unlike the tiles and backdrops above, which take whole bytes.
                p = static_cast<unsigned char>(nextRandom(state) & 15);
            }
        }
        rpg.walkabouts.push_back(std::move(set));
    }
    for (int h = 0; h < 40; ++h) {
        rpg.heroGraphics.push_back(std::make_unique<HeroGraphics>());
        rpg.heroes.push_back(std::make_unique<Hero>());
    }
    for (int e = 0; e < 100; ++e) {
        rpg.smallEnemyGraphics.push_back(std::make_unique<PaletteGraphics>(34, 34));
        rpg.mediumEnemyGraphics.push_back(std::make_unique<PaletteGraphics>(50, 50));
        rpg.largeEnemyGraphics.push_back(std::make_unique<PaletteGraphics>(80, 80));
        rpg.enemies.push_back(std::make_unique<Enemy>());
    }
    for (int t = 0; t < 3000; ++t) {
        rpg.textboxes.push_back(std::make_unique<Textbox>());
    }
    rpg.font = std::make_unique<Font>();
    rpg.masterPalette = std::make_unique<MasterPalette>();
    rpg.masterPalette->colors.resize(MasterPalette::colorCount);
}

// The archive, written once per run into the temporary directory.
const std::string& archivePath() {
    // The first caller builds and writes the archive; later calls return the stored path. The
    // benchmarks call this before their loops, so that work stays out of the timing.
    static const std::string path = [] {
        RPG rpg;
        buildLargeGame(rpg);
        ArchiveWriter archive;
        addGame(archive, rpg, "BENCH");
        std::string file =
            (std::filesystem::temp_directory_path() / "rpgplay-bench-load.rpg").string();
        std::string error;
        if (!archive.writeFile(file, &error)) {
            std::fprintf(stderr, "bench_load: cannot write %s: %s\n", file.c_str(), error.c_str());
            // The file benchmarks have nothing to read without the archive, so a failed write ends
            // the whole run.
            std::exit(1);
        }
        return file;
    }();
    return path;
}

std::int64_t archiveBytes() {
    return static_cast<std::int64_t>(std::filesystem::file_size(archivePath()));
}

void PlainRead(benchmark::State& state) {
    const std::string& path = archivePath();
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        // A new buffer for each pass: its allocation and zero fill are timed along with the read.
        std::vector<unsigned char> bytes(static_cast<std::size_t>(archiveBytes()));
        std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * archiveBytes());
}

void FullLoad(benchmark::State& state) {
    const std::string& path = archivePath();
    for (auto _ : state) {
        Lump lump(path);
        // On the heap so that reset() can free it while the timer is paused. A local RPG would be
        // destroyed at the end of the loop body, after timing has resumed, as the lump is.
        auto rpg = std::make_unique<RPG>();
        lump.read();
        lump >> *rpg;
        lump.close();
        benchmark::DoNotOptimize(rpg->maps.getSize());
        state.PauseTiming(); // freeing the database is not part of loading
        rpg.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * archiveBytes());
    state.counters["archive_MB"] = static_cast<double>(archiveBytes()) / 1e6;
}

// The backdrop codec alone over 320 backdrops (20 MB, more than the caches hold), as a load and
// a build meet them.
constexpr int codecBackdrops = 320;

// Made before the timed loops. BackdropRead overwrites these pixels, while BackdropWrite encodes
// them.
std::vector<std::unique_ptr<Backdrop>> codecPictures() {
    std::uint32_t state = 777;
    std::vector<std::unique_ptr<Backdrop>> pictures;
    for (int b = 0; b < codecBackdrops; ++b) {
        pictures.push_back(std::make_unique<Backdrop>());
        fillBytes(pictures.back()->pixels.data(), Backdrop::byteCount, state);
    }
    return pictures;
}

void BackdropRead(benchmark::State& state) {
    std::vector<unsigned char> planar(std::size_t{codecBackdrops} * Backdrop::byteCount);
    std::uint32_t seed = 99;
    fillBytes(planar.data(), planar.size(), seed);
    auto pictures = codecPictures();
    for (auto _ : state) {
        // The buffer is moved into the lump and taken back after the last picture, so one set of
        // bytes serves every iteration. Without the return, the next pass would have no input and
        // the byte count below the loop would be wrong.
        Lump lump = Lump::fromBytes(std::move(planar));
        for (auto& picture : pictures) {
            lump >> *picture;
        }
        planar = lump.takeBytes();
        benchmark::DoNotOptimize(pictures.back()->pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(planar.size()));
}

void BackdropWrite(benchmark::State& state) {
    auto pictures = codecPictures();
    for (auto _ : state) {
        Lump lump = Lump::inMemory();
        // Room for the whole output is reserved first, so that the codec is timed rather than a
        // buffer growing and copying itself.
        lump.reserve(std::size_t{codecBackdrops} * Backdrop::byteCount);
        for (auto& picture : pictures) {
            writeBackdrop(lump, *picture);
        }
        benchmark::DoNotOptimize(lump.bytes().data());
    }
    // The 64-bit iteration count comes first, so the product is not computed in int: at 20 MB a
    // pass, about 108 passes would exceed 32 signed bits.
    state.SetBytesProcessed(state.iterations() * codecBackdrops * Backdrop::byteCount);
}

} // namespace

// Benchmarks run in the order they are registered. The codec pair needs no file; PlainRead then
// creates the archive and must stay ahead of FullLoad, which relies on the file being in the page
// cache.
BENCHMARK(BackdropRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BackdropWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(FullLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
