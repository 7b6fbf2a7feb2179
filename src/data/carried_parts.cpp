#include "data/carried_parts.hpp"

#include "data/archive_writer.hpp"
#include "data/rpg.hpp"

#include <algorithm>

namespace {

std::string scopeOf(const RecordPart& part, int map) {
    return part.perMap ? "map " + std::to_string(map) + " " : std::string();
}

bool mapMissing(const RPG& rpg, const RecordPart& part, int map) {
    return part.perMap && (map < 0 || static_cast<unsigned>(map) >= rpg.maps.getSize());
}

} // namespace

std::string applyCarriedRecord(RPG& rpg, const CarriedRecord& record) {
    const RecordPart& part = *record.part;
    const std::string where =
        scopeOf(part, record.map) + std::string(part.name) + " " + std::to_string(record.index);
    if (mapMissing(rpg, part, record.map)) {
        return where + ": map " + std::to_string(record.map) + " does not exist";
    }
    std::size_t count = part.count(rpg, record.map);
    if (record.index >= count) {
        return where + ": there are only " + std::to_string(count) + " (a count line adds more)";
    }
    RecordPart::Bytes image = part.encode(rpg, record.map, record.index);
    if (record.size) {
        image.resize(std::min(*record.size, maxCarriedImage), 0);
    }
    for (const auto& [offset, bytes] : record.runs) {
        if (offset + bytes.size() > image.size()) {
            return where + ": bytes at " + std::to_string(offset) + " run past its " +
                   std::to_string(image.size()) + " bytes";
        }
        std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    part.decode(rpg, record.map, record.index, image);
    return {};
}

std::string applyCarried(RPG& rpg, const CarriedParts& carried) {
    for (const CarriedCount& c : carried.counts) {
        if (mapMissing(rpg, *c.part, c.map)) {
            return "count " + scopeOf(*c.part, c.map) + std::string(c.part->name) + ": map " +
                   std::to_string(c.map) + " does not exist";
        }
        c.part->resize(rpg, c.map, std::min(c.count, maxCarriedCount));
    }
    for (const CarriedRecord& record : carried.records) {
        if (std::string error = applyCarriedRecord(rpg, record); !error.empty()) {
            return error;
        }
    }
    return {};
}

void addRawLumps(ArchiveWriter& archive, const CarriedParts& carried) {
    for (const RawLump& lump : carried.lumps) {
        archive.addLump(lump.name, lump.data);
    }
}
