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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Inspection inspection = inspectBytes({data, size}, "fuzz");
    std::ostringstream text, json;
    writeTextReport(text, inspection);
    writeJsonReport(json, inspection);
    return 0;
}
