// Export time of whole games: the sources are written, built and compared up to three times, so
// this is the cost of a proven export, which the exporter's fuzz target pays for every archive
// it does not turn away.
#include "data/archive_writer.hpp"
#include "data/loader.hpp"
#include "data/rpg.hpp"
#include "export_game.hpp"
#include "sample_game.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void exportEach(benchmark::State& state, const Bytes& archive) {
    if (archive.empty() || !exportArchive(archive).ok) {
        state.SkipWithError("the archive does not export");
        return;
    }
    for (auto _ : state) {
        ExportResult result = exportArchive(archive);
        benchmark::DoNotOptimize(result.rebuilt.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * archive.size()));
}

void demo(benchmark::State& state) {
    std::ifstream in(RPGPLAY_DEMO, std::ios::binary);
    static const Bytes archive{std::istreambuf_iterator<char>(in), {}};
    exportEach(state, archive);
}

void sample(benchmark::State& state) {
    static const Bytes archive = [] {
        RPG rpg;
        buildSampleGame(rpg);
        ArchiveWriter writer;
        addGame(writer, rpg, "SAMPLE");
        return writer.bytes();
    }();
    exportEach(state, archive);
}

// A game of about 20 MB: the sample game with 320 backdrops of its own. Its load time is measured
// beside it: a proven export should take at most three times as long.
const Bytes& largeGame() {
    static const Bytes archive = [] {
        RPG rpg;
        buildSampleGame(rpg);
        while (rpg.backdrops.size() < 320) {
            auto backdrop = std::make_unique<Backdrop>();
            for (std::size_t i = 0; i < backdrop->pixels.size(); ++i) {
                backdrop->pixels[i] =
                    static_cast<unsigned char>((i * 7 + rpg.backdrops.size()) % 251);
            }
            rpg.backdrops.push_back(std::move(backdrop));
        }
        ArchiveWriter writer;
        addGame(writer, rpg, "LARGE");
        return writer.bytes();
    }();
    return archive;
}

void large(benchmark::State& state) {
    exportEach(state, largeGame());
}

void largeLoad(benchmark::State& state) {
    for (auto _ : state) {
        RPG rpg;
        Lump lump = Lump::fromBytes(largeGame());
        lump >> rpg;
        benchmark::DoNotOptimize(rpg.backdrops.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * largeGame().size()));
}

// Nothing but the archive's name: the sources still need a palette, a font, a tile, a backdrop,
// a hero and a map to build, which the carried records then take away again.
void nameOnly(benchmark::State& state) {
    static const Bytes archive = [] {
        // The name, its end, the size (8, high half first) and the two lines of the record.
        const std::string lump("ARCHINYM.LMP\0\0\0\x08\0game\r\nx\n", 25);
        Bytes bytes(lump.begin(), lump.end());
        return bytes;
    }();
    exportEach(state, archive);
}

} // namespace

BENCHMARK(demo)->Unit(benchmark::kMillisecond);
BENCHMARK(sample)->Unit(benchmark::kMillisecond);
BENCHMARK(nameOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(large)->Unit(benchmark::kMillisecond);
BENCHMARK(largeLoad)->Unit(benchmark::kMillisecond);

namespace {

// The export of the 20 MB archive and its load, one after the other N times: the least time of
// each and the median of their ratios, so that a machine whose speed drifts (one shared with
// others) times both alike.
int printRatio(int rounds) {
    const Bytes& archive = largeGame();
    auto timed = [](auto&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    std::vector<double> exports;
    std::vector<double> loads;
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        exports.push_back(timed([&] { benchmark::DoNotOptimize(exportArchive(archive).ok); }));
        loads.push_back(timed([&] {
            RPG rpg;
            Lump lump = Lump::fromBytes(archive);
            lump >> rpg;
            benchmark::DoNotOptimize(rpg.backdrops.data());
        }));
        ratios.push_back(exports.back() / loads.back());
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("export %.2f ms, load %.2f ms (the least of %d); their ratio %.2f (median)\n",
                *std::min_element(exports.begin(), exports.end()),
                *std::min_element(loads.begin(), loads.end()), rounds, ratios[ratios.size() / 2]);
    return 0;
}

} // namespace

// `--write-large FILE` writes the 20 MB archive instead, for timing the tools themselves on it;
// `--ratio N` times its export against its load N times in turn.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--ratio") {
        return printRatio(std::max(1, std::atoi(argv[2])));
    }
    if (argc == 3 && std::string(argv[1]) == "--write-large") {
        std::ofstream out(argv[2], std::ios::binary);
        const Bytes& archive = largeGame();
        out.write(reinterpret_cast<const char*>(archive.data()),
                  static_cast<std::streamsize>(archive.size()));
        return out ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
