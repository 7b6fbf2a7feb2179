// Any bytes at all, as an archive to export: the exporter either refuses them or writes sources
// that build back into the same database, without crashing, looping or reading outside a buffer.
#include "archive_build.hpp"
#include "data/loader.hpp"
#include "data/record_parts.hpp"
#include "export_game.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path scratch;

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
    scratch = std::filesystem::temp_directory_path() /
              ("rpgplay-fuzz-export-" + std::to_string(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const unsigned char> archive(data, size);
    auto original = load(archive);
    if (original->maps.getSize() > maxMaps) {
        return -1;
    }
    std::filesystem::remove_all(scratch);
    ExportResult result = exportArchive(archive, scratch);
    if (result.ok) {
        ArchiveWriter rebuilt;
        std::string error;
        if (!compileGame(scratch.string(), "FUZZ", rebuilt, &error)) {
            std::fprintf(stderr, "exported sources do not build: %s\n", error.c_str());
            std::abort();
        }
        auto again = load(rebuilt.bytes());
        if (std::string d = firstDifference(*original, *again); !d.empty()) {
            std::fprintf(stderr, "exported sources build another game: %s\n", d.c_str());
            std::abort();
        }
    } else if (result.message.empty()) {
        std::fprintf(stderr, "an archive was refused without a reason\n");
        std::abort();
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
