// Loads one archive as a part of the system does and prints the peak resident set of this
// process before and after, in kilobytes, and the seconds the work took:
//
//     memory_probe load|inspect|play|export ARCHIVE      ->  "START_KB PEAK_KB SECONDS"
//
// load: the loader into a database; inspect: rpgplay-info's inspection and both of its reports;
// play: the player's database, then the engine entering every map of it in turn; export:
// rpgplay-export's proven export in memory (its sources, built and compared).
#include "data/loader.hpp"
#include "data/rpg.hpp"
#include "engine/state.hpp"
#include "export_game.hpp"
#include "inspect_archive.hpp"
#include "json_report.hpp"
#include "text_report.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <streambuf>

#include <sys/resource.h>

namespace {

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Counts what the reports write instead of keeping it.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void play(RPG& rpg) {
    State state;
    state.startGame(&rpg);
    for (unsigned i = 0; i < rpg.maps.getSize(); ++i) {
        if (rpg.getMap(i)) {
            state.currentMap = static_cast<int>(i);
            state.initMap();
            state.updateMap();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: memory_probe load|inspect|play|export ARCHIVE\n");
        return 2;
    }
    // The loader's lines for unknown lumps are not wanted here.
    if (!std::freopen("/dev/null", "w", stdout)) {
        return 1;
    }
    const long start = peakKilobytes();
    auto begun = std::chrono::steady_clock::now();
    Lump lump(argv[2]);
    lump.read();
    if (std::strcmp(argv[1], "export") == 0) {
        std::vector<unsigned char> bytes = lump.takeBytes();
        lump.close();
        lump = Lump();
        if (!exportArchive(bytes).ok) {
            return 1;
        }
    } else if (std::strcmp(argv[1], "inspect") == 0) {
        Inspection inspection = inspectArchive(lump, argv[2]);
        NullBuffer nothing;
        std::ostream out(&nothing);
        writeTextReport(out, inspection);
        writeJsonReport(out, inspection);
    } else {
        RPG rpg;
        lump >> rpg;
        lump.close();
        if (std::strcmp(argv[1], "play") == 0) {
            play(rpg);
        }
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - begun;
    std::fprintf(stderr, "%ld %ld %.3f\n", start, peakKilobytes(), took.count());
    return 0;
}
