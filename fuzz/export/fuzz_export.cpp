// Any bytes at all, as an archive to export: the exporter writes sources that build back into the
// very same file (unknown lumps, cut lumps, duplicates and tails carried as bytes), without
// crashing, looping or reading outside a buffer; a refusal must say why.
#include "data/loader.hpp"
#include "data/record_parts.hpp"
#include "export_game.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::unique_ptr<RPG> load(std::span<const unsigned char> bytes) {
    auto rpg = std::make_unique<RPG>();
    Lump lump = Lump::fromBytes(bytes);
    lump >> *rpg;
    return rpg;
}

// Exporting a game of tens of thousands of maps (one lump naming map 30000 makes them) takes
// seconds, which the fuzzer would report as a hang; such inputs add nothing the small ones miss.
constexpr unsigned maxMaps = 1000;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loader's lines for unknown lumps would flood the fuzzer's output.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const unsigned char> archive(data, size);
    auto original = load(archive);
    if (original->maps.getSize() > maxMaps) {
        return -1;
    }
    ExportResult result = exportArchive(archive);
    if (result.ok) {
        // The exporter proved its sources by building them; what they built is checked here
        // on its own, so a fault in that proof cannot hide a lost byte.
        if (!std::equal(archive.begin(), archive.end(), result.rebuilt.begin(),
                        result.rebuilt.end())) {
            std::fprintf(stderr, "exported sources build another file\n");
            std::abort();
        }
        auto again = load(result.rebuilt);
        if (std::string d = firstDifference(*original, *again); !d.empty()) {
            std::fprintf(stderr, "exported sources build another game: %s\n", d.c_str());
            std::abort();
        }
    } else if (result.message.empty()) {
        std::fprintf(stderr, "an archive was refused without a reason\n");
        std::abort();
    }
    return 0;
}
