#pragma once

#include "data/record_parts.hpp"

#include <cstddef>
#include <optional>
#include <span>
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

// Bytes set at an offset of an image: held here, or lent by what outlives their use (a file of
// the sources being built, which the build keeps): megabytes of pixels are not copied.
struct CarriedRun {
    CarriedRun(std::size_t offset, RecordPart::Bytes held)
        : offset(offset), held(std::move(held)) {}
    CarriedRun(std::size_t offset, std::span<const unsigned char> lent)
        : offset(offset), lent(lent), isLent(true) {}
    std::span<const unsigned char> bytes() const {
        return isLent ? lent : std::span<const unsigned char>(held);
    }

    std::size_t offset = 0;

  private:
    RecordPart::Bytes held;
    std::span<const unsigned char> lent;
    bool isLent = false;
};

struct CarriedRecord {
    const RecordPart* part = nullptr;
    int map = 0;
    std::size_t index = 0;
    std::optional<std::size_t> size; // the image's length when it is not the record's own
    std::vector<CarriedRun> runs;    // bytes set at offsets
};

struct RawLump {
    std::string name;
    RecordPart::Bytes data;
    // What the lump's header states when it is not the data's length: a negative size, or a
    // lump that the end of the file cuts short.
    std::optional<int> declaredSize;
    // The data is whole lumps, their headers included (a run of lumps carried as one block):
    // written as it is, without a header of its own.
    bool headers = false;
};

// One lump of the archive's order: a lump the build writes from the sources, named by its key
// (the prefix written "*"), or carried block `raw` (the `lump`, `lump-hex` and `lumps` blocks
// counted from 0).
struct LayoutRow {
    std::string key;
    std::optional<std::size_t> raw;
};

// Bytes of a written lump that no reader keeps (headers the loader skips, padding, a tail past
// the last record). The lump is named by its name with the archive's lump prefix written "*"
// ("*.GEN", "*.T05"), so that it does not depend on the output file's name.
struct LumpPatch {
    std::string lump;
    std::optional<std::size_t> size;
    std::vector<CarriedRun> runs;
};

struct CarriedParts {
    // The archive name record's two lines, in place of the one the build makes from the output
    // file's name.
    std::optional<std::pair<std::string, std::string>> archiveName;
    std::vector<CarriedCount> counts;
    std::vector<CarriedRecord> records;
    std::vector<RawLump> lumps;
    std::vector<LumpPatch> patches;
    // The archive's lumps in order, when the build's own order does not give it back; then it
    // writes exactly these lumps.
    std::optional<std::vector<LayoutRow>> layout;
    // Bytes after the last lump.
    RecordPart::Bytes tail;
};

// How a lump patch names the lump `name` of an archive whose prefix is `prefix`.
std::string patchKey(const std::string& name, const std::string& prefix);

// Largest count and image a carried line may ask for, so that a mistyped number cannot make the
// build allocate without bound.
inline constexpr std::size_t maxCarriedCount = 65536;
inline constexpr std::size_t maxCarriedImage = std::size_t{1} << 24;

// Whether `record` gives every byte of an image of `own` bytes, as one run from the first: what
// the record held before does not matter.
bool givesEveryByte(const CarriedRecord& record, std::size_t own);

// The archive name first, then the counts, in order, then each record: its image as the database
// holds it now, resized when a size is given, the runs written over it, read back. Empty on
// success, else what could not be applied (a map or record that does not exist).
std::string applyCarried(RPG& rpg, const CarriedParts& carried);
// Applies one record's runs; the same as applyCarried does for it.
std::string applyCarriedRecord(RPG& rpg, const CarriedRecord& record);
// Applies records in turn, as applyCarriedRecord each, up to the first that fails: its message,
// and its place in `records` in `failed`. Records given whole by their own bytes are decoded
// side by side.
std::string applyCarriedRecords(RPG& rpg, std::span<const CarriedRecord> records,
                                std::size_t* failed = nullptr);

// The patch's size and runs applied to the data of one lump. Empty on success, else the run that
// lies past its size.
std::string applyLumpPatch(RecordPart::Bytes& data, const LumpPatch& patch);

// The whole archive of `rpg` with what `carried` adds: without a layout the lumps of addGame,
// then the raw lumps in order; with one, its rows in order. Each written lump gets the patches
// that name it; the tail comes last. Empty on success, else what names no lump or does not fit.
std::string addCarriedGame(ArchiveWriter& archive, RPG& rpg, const CarriedParts& carried,
                           const std::string& prefix);
