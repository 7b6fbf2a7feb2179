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
    const std::string where = scopeOf(part, record.map) + std::string(part.name) +
                              (part.indexed ? " " + std::to_string(record.index) : "");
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
    for (const CarriedRecord& record : carried.records) {
        if (std::string error = applyCarriedRecord(rpg, record); !error.empty()) {
            return error;
        }
    }
    return {};
}

std::string patchKey(const std::string& name, const std::string& prefix) {
    if (name.size() > prefix.size() && name.compare(0, prefix.size() + 1, prefix + ".") == 0) {
        return "*" + name.substr(prefix.size());
    }
    return name;
}

std::string addRawLumps(ArchiveWriter& archive, const CarriedParts& carried,
                        const std::string& prefix) {
    for (const RawLump& lump : carried.lumps) {
        archive.addLump(lump.name, lump.data);
    }
    if (carried.patches.empty()) {
        return {};
    }
    // The archive again, lump by lump, with the patched lumps changed.
    Lump stream = Lump::fromBytes(archive.bytes());
    ArchiveWriter patched;
    std::vector<bool> used(carried.patches.size(), false);
    while (stream.bytesLeft() > 0) {
        char name[80];
        stream.setDelim('\0', true);
        stream >> name;
        int size = 0;
        stream >> size;
        auto span = stream.readBlock(std::max(size, 0));
        RecordPart::Bytes data(span.begin(), span.end());
        for (std::size_t k = 0; k < carried.patches.size(); ++k) {
            const LumpPatch& patch = carried.patches[k];
            if (patch.lump != patchKey(name, prefix)) {
                continue;
            }
            used[k] = true;
            if (patch.size) {
                data.resize(std::min(*patch.size, maxCarriedImage), 0);
            }
            for (const auto& [offset, bytes] : patch.runs) {
                if (offset + bytes.size() > data.size()) {
                    return "lump-bytes " + patch.lump + ": bytes at " + std::to_string(offset) +
                           " run past its " + std::to_string(data.size()) + " bytes";
                }
                std::copy(bytes.begin(), bytes.end(),
                          data.begin() + static_cast<std::ptrdiff_t>(offset));
            }
        }
        patched.addLump(name, std::move(data));
    }
    for (std::size_t k = 0; k < used.size(); ++k) {
        if (!used[k]) {
            return "lump-bytes " + carried.patches[k].lump + ": the build writes no such lump";
        }
    }
    archive = std::move(patched);
    return {};
}
