#include "data/archive_writer.hpp"

#include "data/lump_kinds.hpp"
#include "data/rpg.hpp"
#include "io/file_write.hpp"
#include "io/lump_header.hpp"

#include <algorithm>
#include <array>

void ArchiveWriter::addLump(const std::string& name, std::span<const unsigned char> data) {
    addLump(name, data, static_cast<int>(data.size()));
}

namespace {

// The header's size field: a 32-bit number in the archive's byte order.
std::array<unsigned char, LumpHeader::sizeBytes> sizeField(int size) {
    Lump field = Lump::inMemory();
    field << size;
    std::array<unsigned char, LumpHeader::sizeBytes> bytes{};
    std::copy_n(field.bytes().begin(), bytes.size(), bytes.begin());
    return bytes;
}

} // namespace

std::size_t ArchiveWriter::addHeader(const std::string& name, int declaredSize) {
    archive.insert(archive.end(), name.begin(), name.end());
    archive.push_back(0);
    const std::size_t sizeAt = archive.size();
    const auto size = sizeField(declaredSize);
    archive.insert(archive.end(), size.begin(), size.end());
    return sizeAt;
}

void ArchiveWriter::addLump(const std::string& name, std::span<const unsigned char> data,
                            int declaredSize) {
    addHeader(name, declaredSize);
    archive.insert(archive.end(), data.begin(), data.end());
}

void ArchiveWriter::addLump(const std::string& name, const std::function<void(Lump&)>& fill) {
    const std::size_t start = archive.size();
    const std::size_t sizeAt = addHeader(name, 0);
    const std::size_t dataAt = archive.size();
    // Written where it stays, in the archive's own buffer: a lump of backdrops is megabytes.
    Lump lump = Lump::inMemoryAfter(std::move(archive));
    try {
        fill(lump);
    } catch (...) {
        archive = lump.takeBytes();
        archive.resize(start);
        throw;
    }
    archive = lump.takeBytes();
    const auto size = sizeField(static_cast<int>(archive.size() - dataAt));
    std::copy(size.begin(), size.end(), archive.begin() + static_cast<std::ptrdiff_t>(sizeAt));
}

std::vector<unsigned char> ArchiveWriter::cutFrom(std::size_t at) {
    at = std::min(at, archive.size());
    std::vector<unsigned char> cut(archive.begin() + static_cast<std::ptrdiff_t>(at),
                                   archive.end());
    archive.resize(at);
    return cut;
}

void ArchiveWriter::addBytes(std::span<const unsigned char> bytes) {
    archive.insert(archive.end(), bytes.begin(), bytes.end());
}

bool ArchiveWriter::writeFile(const std::string& path, std::string* error) const {
    std::string why;
    if (replaceFile(path, archive, why)) {
        return true;
    }
    if (error) {
        *error = why;
    }
    return false;
}

void writeTilemap(Lump& lump, Tilemap& tilemap) {
    lump << tilemap.base;
    lump.writeBuffer(reinterpret_cast<const char*>(tilemap.upperLayers.data()),
                     static_cast<int>(tilemap.upperLayers.size()));
    // The reader takes the layer count from the lump size, header included, so a map of 7 tiles
    // or fewer gets more layers than were written, read from the bytes after the lump. With
    // three layers written, the two the player draws over the ground lie inside the lump.
    constexpr std::size_t tinyMapCells = 7;
    constexpr int drawnUpperLayers = 2;
    const std::size_t cells = tilemap.base.cells.size();
    if (cells > 0 && cells <= tinyMapCells) {
        const std::vector<char> emptyLayer(cells, 0);
        for (int layer = tilemap.getUpperLayerCount(); layer < drawnUpperLayers; ++layer) {
            lump.writeBuffer(emptyLayer.data(), static_cast<int>(cells));
        }
    }
}

std::string mapLumpName(const std::string& prefix, char kind, int map) {
    if (map >= 0 && map <= 99) {
        char digits[3] = {static_cast<char>('0' + map / 10), static_cast<char>('0' + map % 10), 0};
        return prefix + "." + kind + digits;
    }
    return std::to_string(map) + "." + kind;
}

std::vector<GameLump> gameLumps(const RPG& rpg, const std::string& prefix) {
    // The kinds in the table's write order; the per-map kinds are written map by map, all of
    // one map's lumps together, where the first of them stands in that order.
    std::vector<GameLump> lumps;
    bool mapsWritten = false;
    for (const LumpKind* kind : writtenKinds()) {
        if (!isPerMap(*kind)) {
            lumps.push_back({kind, writtenLumpName(*kind, prefix), -1});
            continue;
        }
        if (mapsWritten) {
            continue;
        }
        mapsWritten = true;
        for (std::size_t k = 0; k < rpg.maps.maps.size(); ++k) {
            const int map = static_cast<int>(k);
            if (!rpg.maps.maps[k]) {
                continue; // a number without a map has no lumps of its own
            }
            for (const LumpKind* perMap : writtenKinds()) {
                if (isPerMap(*perMap)) {
                    lumps.push_back({perMap, mapLumpName(prefix, perMap->text[0], map), map});
                }
            }
        }
    }
    return lumps;
}

void addGame(ArchiveWriter& archive, RPG& rpg, const std::string& prefix) {
    for (const GameLump& lump : gameLumps(rpg, prefix)) {
        lump.kind->write(archive, rpg, lump.name, lump.map);
    }
}
