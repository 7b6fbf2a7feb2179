#include "data/archive_writer.hpp"

#include "data/dispatch.hpp"
#include "data/door_lumps.hpp"
#include "data/rpg.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

void ArchiveWriter::addLump(const std::string& name, std::vector<unsigned char> data) {
    int size = static_cast<int>(data.size());
    addLump(name, std::move(data), size);
}

void ArchiveWriter::addLump(const std::string& name, std::vector<unsigned char> data,
                            int declaredSize) {
    Lump header = Lump::inMemory();
    header << name.c_str();
    char terminator = '\0';
    header.writeBuffer(&terminator, 1);
    header << declaredSize;
    archive.insert(archive.end(), header.bytes().begin(), header.bytes().end());
    archive.insert(archive.end(), data.begin(), data.end());
}

void ArchiveWriter::addLump(const std::string& name, const std::function<void(Lump&)>& fill) {
    Lump lump = Lump::inMemory();
    fill(lump);
    addLump(name, lump.bytes());
}

bool ArchiveWriter::writeFile(const std::string& path, std::string* error) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) {
            *error = std::strerror(errno);
        }
        return false;
    }
    bool ok =
        archive.empty() || std::fwrite(archive.data(), 1, archive.size(), file) == archive.size();
    if (!ok && error) {
        *error = std::strerror(errno);
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        if (error) {
            *error = std::strerror(errno);
        }
    }
    return ok;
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

namespace {

// The name the table of lump kinds gives the lump of a record part.
std::string partLump(std::string_view part, const std::string& prefix) {
    return writtenLumpName(*writtenKind(part), prefix);
}

// A lump of records whose writer is a free function (pictures in their reader's layout).
template <class List, class Write>
void addWritten(ArchiveWriter& archive, const std::string& name, List& records, Write write) {
    if (records.empty()) {
        return;
    }
    archive.addLump(name, [&](Lump& lump) {
        for (auto& record : records) {
            write(lump, *record);
        }
    });
}

template <class List>
void addIfAny(ArchiveWriter& archive, const std::string& name, List& records) {
    if (!records.empty()) {
        archive.addRecords(name, records);
    }
}

template <class T>
void addOptional(ArchiveWriter& archive, const std::string& name, std::unique_ptr<T>& record) {
    if (record) {
        archive.addLump(name, [&](Lump& lump) { lump << *record; });
    }
}

bool hasLinks(const Map& map) {
    for (const auto& door : map.doors) {
        if (!door.links.empty()) {
            return true;
        }
    }
    return false;
}

void addMapLumps(ArchiveWriter& archive, Map& map, int number, const std::string& prefix) {
    auto name = [&](std::string_view part) {
        return mapLumpName(prefix, writtenKind(part)->text[0], number);
    };
    if (map.tilemap.base.width > 0) {
        archive.addLump(name("tilemap"), [&](Lump& lump) { writeTilemap(lump, map.tilemap); });
    }
    if (map.passability.width > 0) {
        archive.addLump(name("passability"), [&](Lump& lump) { lump << map.passability; });
    }
    if (map.zones.width > 0) {
        archive.addLump(name("zones"), [&](Lump& lump) { lump << map.zones; });
    }
    if (hasLinks(map)) {
        auto form = number <= 99 ? DoorLinkForm::Short : DoorLinkForm::Wide;
        archive.addLump(name("door-links"), [&](Lump& lump) { writeDoorLinks(lump, map, form); });
    }
    if (map.npcLocations.size() > 0) {
        archive.addLump(name("placements"), [&](Lump& lump) {
            lump.writeBSAVE(static_cast<short>(NPCLocationList::slotCount * 10));
            writePlacements(lump, map.npcLocations);
        });
    }
    if (!map.npcs.empty()) {
        archive.addLump(name("npc"), [&](Lump& lump) {
            lump.writeBSAVE(static_cast<short>(map.npcs.size() * 30));
            for (auto& npc : map.npcs) {
                lump << *npc;
            }
        });
    }
}

void addMaps(ArchiveWriter& archive, RPG& rpg, const std::string& prefix) {
    auto& maps = rpg.maps.maps;
    if (maps.empty()) {
        return;
    }
    const int recordSize = mapRecordSize(rpg);
    archive.addLump(partLump("map-header", prefix), [&](Lump& lump) {
        Map empty; // the header of a number without a map
        for (auto& map : maps) {
            std::int64_t start = lump.tell();
            lump << (map ? *map : empty);
            // Longer records keep the table's size; the reader skips the padding.
            while (lump.tell() - start < recordSize) {
                char zero = 0;
                lump.writeBuffer(&zero, 1);
            }
        }
    });
    archive.addLump(partLump("map-name", prefix),
                    [&](Lump& lump) { writeMapNames(lump, rpg.maps); });
    archive.addLump(partLump("door-places", prefix),
                    [&](Lump& lump) { writeDoorLocations(lump, rpg.maps); });
    for (std::size_t k = 0; k < maps.size(); ++k) {
        if (maps[k]) {
            addMapLumps(archive, *maps[k], static_cast<int>(k), prefix);
        }
    }
}

void addTilesets(ArchiveWriter& archive, RPG& rpg, const std::string& prefix) {
    auto& nodes = rpg.tilesets.nodes;
    addWritten(archive, partLump("tileset", prefix), nodes,
               [](Lump& lump, MaptileNode& t) { lump << t; });
    addWritten(archive, partLump("tile-animation", prefix), nodes,
               [](Lump& lump, MaptileNode& t) { lump << t.animations[0] << t.animations[1]; });
}

} // namespace

void addGame(ArchiveWriter& archive, RPG& rpg, const std::string& prefix) {
    auto name = [&](std::string_view part) { return partLump(part, prefix); };
    addOptional(archive, name("archinym"), rpg.archinym);
    addOptional(archive, name("browse"), rpg.browse);
    addOptional(archive, name("binsize"), rpg.binsize);
    addIfAny(archive, name("defpass"), rpg.defPasses);
    archive.addLump(name("general"), [&](Lump& lump) { lump << rpg.general; });
    addOptional(archive, name("master-palette"), rpg.masterPalette);
    if (!rpg.palettes.empty()) {
        archive.addLump(name("palette"), [&](Lump& lump) {
            const char header[16] = {};
            lump.writeBuffer(header, sizeof header);
            for (auto& palette : rpg.palettes) {
                lump << *palette;
            }
        });
    }
    if (rpg.font) {
        archive.addLump(name("font"), [&](Lump& lump) { writeFontColumns(lump, *rpg.font); });
    }
    addWritten(archive, name("backdrop"), rpg.backdrops, writeBackdrop);
    addTilesets(archive, rpg, prefix);
    addMaps(archive, rpg, prefix);
    addIfAny(archive, name("hero"), rpg.heroes);
    addIfAny(archive, name("enemy"), rpg.enemies);
    addIfAny(archive, name("formation-set"), rpg.formationSets);
    addIfAny(archive, name("formation"), rpg.formations);
    addIfAny(archive, name("item"), rpg.items);
    auto columns = [](Lump& lump, auto& picture) { writeColumnPacked(lump, picture); };
    addWritten(archive, name("hero-sprite"), rpg.heroGraphics, columns);
    addWritten(archive, name("small-enemy-picture"), rpg.smallEnemyGraphics, columns);
    addWritten(archive, name("medium-enemy-picture"), rpg.mediumEnemyGraphics, columns);
    addWritten(archive, name("large-enemy-picture"), rpg.largeEnemyGraphics, columns);
    addWritten(archive, name("walkabout"), rpg.walkabouts, columns);
    addIfAny(archive, name("box"), rpg.textboxes);
    addIfAny(archive, name("shop"), rpg.shops);
    addIfAny(archive, name("tag"), rpg.tags);
    addIfAny(archive, name("vehicle"), rpg.vehicles);
}
