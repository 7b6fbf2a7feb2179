#pragma once

#include "data/record_parts.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ArchiveWriter;
class RPG;

// What game sources say about a database beyond the records they describe in their own words:
// how many records of a part there are, bytes of records the sources have no words for, and
// lumps that no loader rule reads. The build applies them after everything else, so they give
// an exported game back exactly.
struct CarriedCount {
    const RecordPart* part = nullptr;
    int map = 0; // for per-map parts
    std::size_t count = 0;
};

struct CarriedRecord {
    const RecordPart* part = nullptr;
    int map = 0;
    std::size_t index = 0;
    std::optional<std::size_t> size; // the image's length when it is not the record's own
    std::vector<std::pair<std::size_t, RecordPart::Bytes>> runs; // bytes set at offsets
};

struct RawLump {
    std::string name;
    RecordPart::Bytes data;
};

struct CarriedParts {
    std::vector<CarriedCount> counts;
    std::vector<CarriedRecord> records;
    std::vector<RawLump> lumps;

    bool empty() const { return counts.empty() && records.empty() && lumps.empty(); }
};

// Largest count and image a carried line may ask for, so that a mistyped number cannot make the
// build allocate without bound.
inline constexpr std::size_t maxCarriedCount = 65536;
inline constexpr std::size_t maxCarriedImage = std::size_t{1} << 24;

// The counts first, in order, then each record: its image as the database holds it now,
// resized when a size is given, the runs written over it, read back. Empty on success, else
// what could not be applied (a map or record that does not exist).
std::string applyCarried(RPG& rpg, const CarriedParts& carried);
// Applies one record's runs; the same as applyCarried does for it.
std::string applyCarriedRecord(RPG& rpg, const CarriedRecord& record);

// The raw lumps, in order, after the ones already written.
void addRawLumps(ArchiveWriter& archive, const CarriedParts& carried);
