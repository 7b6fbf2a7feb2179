#include "amplifiers.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// The bound: for a file of N bytes at most 8 N + 32 MB resident at the peak.
long boundKilobytes(std::size_t fileBytes) {
    return static_cast<long>((8 * fileBytes + (std::size_t{32} << 20)) / 1024);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's shadow memory and red zones come on top of what the program itself holds: in
// that build the growth during the work is held to twice the bound, and the sanitizer keeps no
// freed memory in quarantine (its 256 MB would swamp every figure).
constexpr bool sanitized = true;
constexpr long sanitizerFactor = 2;
constexpr const char* probeOptions = "quarantine_size_mb=0";
#else
constexpr bool sanitized = false;
constexpr long sanitizerFactor = 1;
constexpr const char* probeOptions = "";
#endif

struct Probe {
    bool ran = false;
    long startKilobytes = 0;
    long peakKilobytes = 0;
    double seconds = 0;
    std::string output;
};

Probe runProbe(const std::string& mode, const std::filesystem::path& archive) {
    std::string command =
        std::string(RPGPLAY_MEMORY_PROBE) + " " + mode + " '" + archive.string() + "' 2>&1";
    if (*probeOptions) {
        const char* given = std::getenv("ASAN_OPTIONS");
        command = "ASAN_OPTIONS='" + std::string(given ? given : "") + ":" + probeOptions + "' " +
                  command;
    }
    Probe probe;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return probe;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        probe.output += buffer;
    }
    int status = pclose(pipe);
    probe.ran =
        status == 0 && std::sscanf(probe.output.c_str(), "%ld %ld %lf", &probe.startKilobytes,
                                   &probe.peakKilobytes, &probe.seconds) == 3;
    return probe;
}

class MemoryBound : public testing::TestWithParam<Amplifier> {};

TEST_P(MemoryBound, LoaderInspectorPlayerAndExporterStayWithinTheBound) {
    const Amplifier& amplifier = GetParam();
    std::filesystem::path archive =
        std::filesystem::temp_directory_path() /
        ("rpgplay-memory-" + amplifier.name + "-" + std::to_string(getpid()) + ".rpg");
    {
        std::ofstream out(archive, std::ios::binary);
        out.write(reinterpret_cast<const char*>(amplifier.bytes.data()),
                  static_cast<std::streamsize>(amplifier.bytes.size()));
    }
    const long bound = boundKilobytes(amplifier.bytes.size());
    for (const char* mode : {"load", "inspect", "play", "export"}) {
        Probe probe = runProbe(mode, archive);
        ASSERT_TRUE(probe.ran) << mode << ": " << probe.output;
        // The figures, for whoever measures: peak, bound and time of each part.
        std::printf("%-22s %-8s %9zu bytes  peak %7ld KB  bound %7ld KB  %.3f s\n",
                    amplifier.name.c_str(), mode, amplifier.bytes.size(), probe.peakKilobytes,
                    bound, probe.seconds);
        const long measured =
            sanitized ? probe.peakKilobytes - probe.startKilobytes : probe.peakKilobytes;
        EXPECT_LE(measured, bound * sanitizerFactor)
            << mode << " of " << amplifier.bytes.size() << " bytes: peak " << probe.peakKilobytes
            << " KB (" << probe.startKilobytes << " KB at the start), bound " << bound << " KB";
    }
    std::filesystem::remove(archive);
}

INSTANTIATE_TEST_SUITE_P(Generated, MemoryBound, testing::ValuesIn(amplifiers()),
                         [](const testing::TestParamInfo<Amplifier>& info) {
                             return info.param.name;
                         });

} // namespace
