/*
 * Looks for structural faults in an archive's lumps, using the load report of each lump and, for
 * layer sizes, the raw file bytes. checkLumps takes the lumps in list order: checkSize goes first
 * and decides whether the declared size can be used at all, then checkRecords and checkLayers
 * measure that size against what the lump's rule expects. Whatever those find, the lump is then
 * compared with earlier ones that fill the same data. One ProblemList collects the findings and
 * limits how many of each kind are kept.
 */
#include "lump_checks.hpp"

#include "lump_rules.hpp"
#include "problem_list.hpp"
#include "world/map.hpp"

#include <map>

namespace {

std::string bytes(long long count) {
    return std::to_string(count) + " bytes";
}

// False when the header itself is cut, so that its size says nothing.
bool checkSize(const LumpReport& lump, ProblemList& problems) {
    if (lump.sizeCut) {
        problems.add({"cut-short", lumpPlace(lump), "the file ends inside the lump's size"});
        return false;
    }
    if (lump.declaredSize < 0) {
        problems.add({"bad-size", lumpPlace(lump),
                      "declares a negative size (" + std::to_string(lump.declaredSize) + ")"});
        return true;
    }
    if (lump.bytesAvailable < lump.declaredSize) {
        problems.add({"cut-short", lumpPlace(lump),
                      "declares " + bytes(lump.declaredSize) + " but the file ends after " +
                          bytes(lump.bytesAvailable)});
    }
    return true;
}

// Measures the declared size, not the bytes present, so a lump cut short by the end of the file is
// not reported here merely for being cut.
void checkRecords(const LumpReport& lump, int mapRecordSize, ProblemList& problems) {
    LumpLayout layout = ruleLayout(lump.rule);
    // Map header records have no fixed size in the layout; the one in force when this lump was
    // read is passed in.
    if (layout.kind == LumpLayout::Kind::MapHeaders) {
        layout.recordSize = mapRecordSize;
    }
    long long size = lump.declaredSize;
    // An empty record lump holds no records; a one-record lump is read whatever its size.
    const bool single = layout.kind == LumpLayout::Kind::Single;
    if (layout.kind == LumpLayout::Kind::Free || layout.recordSize <= 0 || size < 0 ||
        (size == 0 && !single)) {
        return;
    }
    const std::string place = lumpPlace(lump);
    // Tested before the subtraction below, so that body cannot be negative.
    if (size < layout.headerSize) {
        problems.add({"partial-record", place,
                      "holds " + bytes(size) + ", less than its " +
                          std::to_string(layout.headerSize) + "-byte header"});
        return;
    }
    long long body = size - layout.headerSize;
    if (single) {
        // Only too few bytes count as a problem; a longer lump still contains its one record.
        if (body < layout.recordSize) {
            problems.add({"partial-record", place,
                          "holds " + bytes(size) + ", less than the " +
                              bytes(layout.headerSize + layout.recordSize) + " its record needs"});
        }
        return;
    }
    // With a 7-byte header and 20-byte records, 47 bytes leave a body of 40, which is two records;
    // 50 bytes leave 43 and are reported.
    if (body % layout.recordSize != 0) {
        problems.add({"partial-record", place,
                      "holds " + bytes(body) + (layout.headerSize ? " after its header" : "") +
                          ", not a whole number of " + std::to_string(layout.recordSize) +
                          "-byte records"});
    }
}

// Tilemap (rules 6, 7), passability (8, 9) and battle-zone (10, 11) lumps: a BSAVE header, the
// width and the height, then the layers.
void checkLayers(const LumpReport& lump, std::span<const unsigned char> file,
                 ProblemList& problems) {
    constexpr int sizeOffset = 7;
    constexpr int layerStart = 11;
    if (lump.rule < 6 || lump.rule > 11 || lump.bytesAvailable < layerStart) {
        return;
    }
    // Width and height are the two 16-bit words at bytes 7 to 10 of the data; the cells start at
    // byte 11.
    const std::size_t at = static_cast<std::size_t>(lump.dataOffset) + sizeOffset;
    if (at + 4 > file.size()) {
        return;
    }
    // Little-endian and signed: the bytes FF FF give -1, which is then reported as an empty layer.
    auto word = [&](std::size_t i) { return static_cast<short>(file[i] | (file[i + 1] << 8)); };
    const int width = word(at);
    const int height = word(at + 2);
    const std::string place = lumpPlace(lump);
    const std::string grid = std::to_string(width) + "x" + std::to_string(height);
    if (width <= 0 || height <= 0) {
        problems.add({"empty-layer", place, "declares an empty " + grid + " layer"});
        return;
    }
    const long long cells = static_cast<long long>(width) * height;
    const long long body = static_cast<long long>(lump.declaredSize) - layerStart;
    const bool tilemap = lump.rule <= 7;
    // A 20x10 layer takes 200 cells. In a tilemap, 600 bytes make three layers, while 639 leave 39
    // over and are reported. Passability and battle-zone lumps only have to hold one full layer,
    // so extra bytes in them raise no problem.
    if (body < cells) {
        problems.add({"partial-record", place,
                      "holds " + bytes(body) + " of cells, less than one " + grid + " layer"});
    } else if (tilemap && body % cells != 0) {
        problems.add(
            {"partial-record", place,
             "holds " + bytes(body) + " of cells, not a whole number of " + grid + " layers"});
    }
}

} // namespace

// The offset is part of the text because several lumps may share a name.
std::string lumpPlace(const LumpReport& lump) {
    return "lump \"" + lump.name + "\" at offset " + std::to_string(lump.offset);
}

std::vector<Problem> checkLumps(const std::vector<LumpReport>& lumps,
                                const std::vector<int>& mapRecordSizes,
                                std::span<const unsigned char> file) {
    ProblemList problems;
    std::map<std::string, const LumpReport*> firstByTarget;
    for (std::size_t i = 0; i < lumps.size(); ++i) {
        const LumpReport& lump = lumps[i];
        if (checkSize(lump, problems)) {
            // A size list shorter than `lumps` is allowed: the remaining lumps are measured with
            // Map::headerRecordSize.
            checkRecords(lump,
                         i < mapRecordSizes.size() ? mapRecordSizes[i] : Map::headerRecordSize,
                         problems);
            checkLayers(lump, file, problems);
        }
        // Unknown lumps are keyed by their name, apart from every target (which has no NUL).
        std::string target = lumpTarget(lump);
        std::string key = target.empty() ? std::string(1, '\0') + lump.name : target;
        // emplace leaves an existing entry as it is, so a third lump with the same target is also
        // reported against the first, not the second.
        auto [first, isNew] = firstByTarget.emplace(key, &lump);
        if (isNew) {
            continue;
        }
        const LumpReport& earlier = *first->second;
        std::string message =
            target.empty() ? "has the same name as the lump"
                           : "fills the same data (" + target + ") as \"" + earlier.name + "\"";
        problems.add({"duplicate-lump", lumpPlace(lump),
                      message + " at offset " + std::to_string(earlier.offset)});
    }
    return problems.take();
}
