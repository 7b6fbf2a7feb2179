#include "data/carried_parts.hpp"

#include "data/archive_writer.hpp"
#include "data/dispatch.hpp"
#include "data/rpg.hpp"
#include "io/lump_header.hpp"
#include "io/parallel_for.hpp"

#include <algorithm>
#include <set>
#include <tuple>

namespace {

std::string scopeOf(const RecordPart& part, int map) {
    return part.perMap ? "map " + std::to_string(map) + " " : std::string();
}

bool mapMissing(const RPG& rpg, const RecordPart& part, int map) {
    return part.perMap && (map < 0 || static_cast<unsigned>(map) >= rpg.maps.getSize());
}

std::string placeOf(const CarriedRecord& record) {
    const RecordPart& part = *record.part;
    return scopeOf(part, record.map) + std::string(part.name) +
           (part.indexed ? " " + std::to_string(record.index) : "");
}

// Why `record` names no record of `rpg`, or empty.
std::string missingRecord(RPG& rpg, const CarriedRecord& record) {
    const RecordPart& part = *record.part;
    if (mapMissing(rpg, part, record.map)) {
        return placeOf(record) + ": map " + std::to_string(record.map) + " does not exist";
    }
    if (std::size_t count = part.count(rpg, record.map); record.index >= count) {
        return placeOf(record) + ": there are only " + std::to_string(count) +
               " (a count line adds more)";
    }
    return {};
}

// Whether `record` (one that exists) is a record whose image is its own bytes, given whole by one
// run: what it held before is not encoded only to be written over.
bool givesOwnBytes(RPG& rpg, const CarriedRecord& record) {
    const RecordPart& part = *record.part;
    return part.contents &&
           givesEveryByte(record, part.contents(rpg, record.map, record.index).size());
}

void decodeWhole(RPG& rpg, const CarriedRecord& record) {
    record.part->decode(rpg, record.map, record.index, record.runs[0].bytes());
}

// Records given whole by their own bytes, decoded side by side: megabytes of backdrops at times.
// Each is another record, so no two touch the same bytes, and nothing else reads them meanwhile.
class WholeRecords {
  public:
    explicit WholeRecords(RPG& rpg) : rpg(rpg) {}

    // False when a record waiting already is the same one: the later must be decoded after it.
    bool add(const CarriedRecord& record) {
        if (!names.insert({record.part, record.map, record.index}).second) {
            return false;
        }
        waiting.push_back(&record);
        bytes += record.runs[0].bytes().size();
        return true;
    }

    void decode() {
        forEachIndex(waiting.size(), bytes, [&](std::size_t i) { decodeWhole(rpg, *waiting[i]); });
        waiting.clear();
        names.clear();
        bytes = 0;
    }

  private:
    RPG& rpg;
    std::vector<const CarriedRecord*> waiting;
    std::set<std::tuple<const RecordPart*, int, std::size_t>> names;
    std::size_t bytes = 0;
};

// The record's image with the runs of `record` written over it, then read back.
std::string applyRuns(RPG& rpg, const CarriedRecord& record) {
    const RecordPart& part = *record.part;
    RecordPart::Bytes image = part.encode(rpg, record.map, record.index);
    if (record.size) {
        image.resize(std::min(*record.size, maxCarriedImage), 0);
    }
    for (const CarriedRun& run : record.runs) {
        const std::size_t offset = run.offset;
        const std::span<const unsigned char> bytes = run.bytes();
        if (offset + bytes.size() > image.size()) {
            return placeOf(record) + ": bytes at " + std::to_string(offset) + " run past its " +
                   std::to_string(image.size()) + " bytes";
        }
        std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    part.decode(rpg, record.map, record.index, image);
    return {};
}

} // namespace

bool givesEveryByte(const CarriedRecord& record, std::size_t own) {
    return record.runs.size() == 1 && record.runs[0].offset == 0 &&
           record.size.value_or(own) == own && record.runs[0].bytes().size() == own;
}

std::string applyCarriedRecord(RPG& rpg, const CarriedRecord& record) {
    if (std::string missing = missingRecord(rpg, record); !missing.empty()) {
        return missing;
    }
    if (givesOwnBytes(rpg, record)) {
        decodeWhole(rpg, record);
        return {};
    }
    return applyRuns(rpg, record);
}

std::string applyCarriedRecords(RPG& rpg, std::span<const CarriedRecord> records,
                                std::size_t* failed) {
    WholeRecords whole(rpg);
    for (std::size_t r = 0; r < records.size(); ++r) {
        const CarriedRecord& record = records[r];
        if (failed) {
            *failed = r;
        }
        if (std::string missing = missingRecord(rpg, record); !missing.empty()) {
            whole.decode(); // those before it are applied, as one by one
            return missing;
        }
        if (givesOwnBytes(rpg, record)) {
            if (!whole.add(record)) {
                whole.decode();
                whole.add(record);
            }
            continue;
        }
        whole.decode();
        if (std::string error = applyRuns(rpg, record); !error.empty()) {
            return error;
        }
    }
    whole.decode();
    return {};
}

std::string applyCarried(RPG& rpg, const CarriedParts& carried) {
    if (carried.archiveName) {
        auto archinym = std::make_unique<Archinym>();
        const auto& [first, second] = *carried.archiveName;
        std::copy_n(first.begin(), std::min(first.size(), archinym->firstLine.size() - 1),
                    archinym->firstLine.begin());
        std::copy_n(second.begin(), std::min(second.size(), archinym->secondLine.size() - 1),
                    archinym->secondLine.begin());
        rpg.archinym = std::move(archinym);
    }
    for (const CarriedCount& c : carried.counts) {
        if (mapMissing(rpg, *c.part, c.map)) {
            return "count " + scopeOf(*c.part, c.map) + std::string(c.part->name) + ": map " +
                   std::to_string(c.map) + " does not exist";
        }
        c.part->resize(rpg, c.map, std::min(c.count, maxCarriedCount));
    }
    return applyCarriedRecords(rpg, carried.records);
}

std::string patchKey(const std::string& name, const std::string& prefix) {
    if (name.size() > prefix.size() && name.compare(0, prefix.size() + 1, prefix + ".") == 0) {
        return "*" + name.substr(prefix.size());
    }
    return name;
}

std::string applyLumpPatch(RecordPart::Bytes& data, const LumpPatch& patch) {
    if (patch.size) {
        data.resize(std::min(*patch.size, maxCarriedImage), 0);
    }
    for (const CarriedRun& run : patch.runs) {
        const std::size_t offset = run.offset;
        const std::span<const unsigned char> bytes = run.bytes();
        if (offset + bytes.size() > data.size()) {
            return "lump-bytes " + patch.lump + ": bytes at " + std::to_string(offset) +
                   " run past its " + std::to_string(data.size()) + " bytes";
        }
        std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return {};
}

namespace {

class CarriedArchive {
  public:
    CarriedArchive(ArchiveWriter& archive, RPG& rpg, const CarriedParts& carried,
                   const std::string& prefix)
        : archive(archive), rpg(rpg), carried(carried), prefix(prefix),
          used(carried.patches.size(), false) {}

    std::string run() {
        if (carried.layout) {
            for (const LayoutRow& row : *carried.layout) {
                if (std::string error = row.raw ? addRaw(*row.raw) : addKey(row.key);
                    !error.empty()) {
                    return error;
                }
            }
        } else {
            for (const GameLump& lump : gameLumps(rpg, prefix)) {
                const std::size_t start = archive.bytes().size();
                if (addCodecLump(*lump.kind, lump.name, lump.map)) {
                    if (std::string error = patchWritten(lump.name, start); !error.empty()) {
                        return error;
                    }
                }
            }
            for (const RawLump& lump : carried.lumps) {
                addRawLump(lump);
            }
        }
        for (std::size_t k = 0; k < used.size(); ++k) {
            if (!used[k]) {
                return "lump-bytes " + carried.patches[k].lump + ": the build writes no such lump";
            }
        }
        archive.addBytes(carried.tail);
        return {};
    }

  private:
    void addRawLump(const RawLump& lump) {
        if (lump.headers) {
            archive.addBytes(lump.data);
            return;
        }
        archive.addLump(lump.name, lump.data,
                        lump.declaredSize.value_or(static_cast<int>(lump.data.size())));
    }

    std::string addRaw(std::size_t n) {
        if (n >= carried.lumps.size()) {
            return "layout: raw " + std::to_string(n) + ": there are only " +
                   std::to_string(carried.lumps.size()) + " carried lumps";
        }
        addRawLump(carried.lumps[n]);
        return {};
    }

    // A layout row's lump, written from the database by the codec of the kind its name has,
    // empty when the database holds nothing of it.
    std::string addKey(const std::string& key) {
        const std::string name = key.starts_with("*") ? prefix + key.substr(1) : key;
        RuleMatch match = findRule(name);
        const LumpKind* kind = match.rule ? writtenKind(match.rule->part) : nullptr;
        if (!kind) {
            return "layout: " + key + ": no lump the build writes has this name";
        }
        if (match.map >= 0 && static_cast<unsigned>(match.map) >= rpg.maps.getSize()) {
            return "layout: " + key + ": map " + std::to_string(match.map) + " does not exist";
        }
        if (!keys.insert(name).second) {
            return "layout: " + key + ": the lump is written once";
        }
        // A number no source describes is the empty map, of which the codecs write nothing; the
        // row still gives its lump, empty.
        const std::size_t start = archive.bytes().size();
        const bool described =
            match.map < 0 || rpg.maps.described(static_cast<unsigned>(match.map));
        if (!described || !addCodecLump(*kind, name, match.map)) {
            archive.addLump(name, std::span<const unsigned char>());
        }
        return patchWritten(name, start);
    }

    // The lump of `name` that the codec of its kind writes for `map`, straight into the archive;
    // false when the database holds nothing of it (or the codec wrote no whole lump).
    bool addCodecLump(const LumpKind& kind, const std::string& name, int map) {
        const std::size_t start = archive.bytes().size();
        kind.write(archive, rpg, name, map);
        if (archive.bytes().size() == start) {
            return false;
        }
        const std::optional<LumpHeader> header = parseLumpHeader(archive.bytes(), start);
        if (!header || header->sizeCut) {
            archive.cutFrom(start);
            return false;
        }
        return true;
    }

    // The patches that name the lump just written at `start` applied to its data. A lump that
    // none names stays where it was written; one that some name is taken out and written again.
    std::string patchWritten(const std::string& name, std::size_t start) {
        const std::string key = patchKey(name, prefix);
        std::optional<RecordPart::Bytes> data;
        for (std::size_t k = 0; k < carried.patches.size(); ++k) {
            if (carried.patches[k].lump != key) {
                continue;
            }
            used[k] = true;
            if (!data) {
                data = archive.cutFrom(start + LumpHeader{name}.bytes());
                archive.cutFrom(start);
            }
            if (std::string error = applyLumpPatch(*data, carried.patches[k]); !error.empty()) {
                return error;
            }
        }
        if (data) {
            archive.addLump(name, *data);
        }
        return {};
    }

    ArchiveWriter& archive;
    RPG& rpg;
    const CarriedParts& carried;
    const std::string& prefix;
    std::vector<bool> used;
    std::set<std::string> keys;
};

} // namespace

std::string addCarriedGame(ArchiveWriter& archive, RPG& rpg, const CarriedParts& carried,
                           const std::string& prefix) {
    return CarriedArchive(archive, rpg, carried, prefix).run();
}
