// Any bytes at all, as an archive: the inspector loads them, checks them and writes both
// reports without crashing or reading outside a buffer.
#include "inspect_archive.hpp"
#include "json_report.hpp"
#include "text_report.hpp"

#include <cstdint>
#include <cstdio>
#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loader's lines for unknown lumps would flood the fuzzer's output.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

namespace {

// The JSON layout costs several times the rest of an input; it is written for one input in
// eight, chosen by the input's bytes so that each input always takes the same path, and only
// for inspections of a few hundred items (every item goes through the same code).
bool writesJson(const std::uint8_t* data, std::size_t size, const Inspection& inspection) {
    constexpr std::size_t mostItems = 256;
    if (inspection.lumps.size() + inspection.maps.size() + inspection.problems.size() > mostItems) {
        return false;
    }
    unsigned sum = static_cast<unsigned>(size);
    for (std::size_t i = 0; i < size && i < 64; ++i) {
        sum = sum * 31 + data[i];
    }
    return sum % 8 == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Inspection inspection = inspectBytes({data, size}, "fuzz");
    std::ostringstream text;
    writeTextReport(text, inspection);
    if (writesJson(data, size, inspection)) {
        std::ostringstream json;
        writeJsonReport(json, inspection);
    }
    return 0;
}
