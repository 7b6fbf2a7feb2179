// Any bytes at all, as a game's sources: game.txt, then further files, each after a line
// "=== NAME". The build reports a mistake or makes an archive, without crashing, looping,
// reading outside a buffer or the files it was given, or making an archive out of all
// proportion to its sources.
#include "archive_build.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

std::map<std::string, std::string> sourceFiles(const std::string& text) {
    const std::string marker = "=== ";
    std::map<std::string, std::string> files;
    std::string* file = &files["game.txt"];
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        if (line.compare(0, marker.size(), marker) == 0) {
            file = &files[line.substr(marker.size())];
        } else {
            *file += line + "\n";
        }
        at = end + 1;
    }
    return files;
}

// Far more than any keyword makes of its words (a backdrop of a few rows is a few hundred times
// their bytes), far less than what unbounded carried blocks would make.
constexpr std::uint64_t archiveBytesPerSourceByte = 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = sourceFiles(std::string(reinterpret_cast<const char*>(data), size));
    ArchiveWriter archive;
    std::string error;
    if (!compileSources(MemoryFolder(files), "", "FUZZ", archive, &error)) {
        if (error.empty()) {
            std::fprintf(stderr, "the build failed without saying why\n");
            std::abort();
        }
        return 0;
    }
    const std::uint64_t most = (archiveBytesPerSourceByte + zeroFillPerSourceByte) * size +
                               zeroFillBase + (std::uint64_t{1} << 20);
    if (archive.bytes().size() > most) {
        std::fprintf(stderr, "%zu bytes of sources made an archive of %zu bytes\n", size,
                     archive.bytes().size());
        std::abort();
    }
    return 0;
}
