/*
 * Turns the database into archive lumps, one function for each kind of lump. Nearly all of them
 * first test whether the database holds anything of that kind and return without touching the
 * archive if not; the general lump is written regardless. Otherwise they pass the archive a name
 * and a callback that fills the lump. The callbacks capture locals and parameters by reference, so
 * they must run before the function that made them returns. The last functions write the lump of
 * one map, chosen by number, while the earlier ones cover the whole database.
 */
#include "data/lump_writers.hpp"

#include "data/dispatch.hpp"
#include "data/door_lumps.hpp"
#include "io/parallel_for.hpp"

namespace {

// A lump of the records of a list whose writer is a free function.
template <class List, class Write>
void addWritten(ArchiveWriter& archive, const std::string& name, List& records, Write write) {
    if (records.empty()) {
        return;
    }
    archive.addLump(name, [&](Lump& lump) {
        // Each entry is dereferenced unchecked, so the list must hold no null pointers.
        for (auto& record : records) {
            write(lump, *record);
        }
    });
}

// One linked door is enough for the map to get a door links lump, so the search stops there.
bool hasLinks(const Map& map) {
    for (const auto& door : map.doors) {
        if (!door.links.empty()) {
            return true;
        }
    }
    return false;
}

} // namespace

void writeGeneralLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int) {
    archive.addLump(name, [&](Lump& lump) { lump << rpg.general; });
}

void writePalettesLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int) {
    if (rpg.palettes.empty()) {
        return;
    }
    archive.addLump(name, [&](Lump& lump) {
        // Sixteen zero bytes stand before the first palette, once for the lump and not once for
        // each palette.
        const char header[16] = {};
        lump.writeBuffer(header, sizeof header);
        for (auto& palette : rpg.palettes) {
            lump << *palette;
        }
    });
}

void writeFontLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int) {
    if (rpg.font) {
        archive.addLump(name, [&](Lump& lump) { writeFontColumns(lump, *rpg.font); });
    }
}

void writeBackdropsLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int) {
    const auto& backdrops = rpg.backdrops;
    if (backdrops.empty()) {
        return;
    }
    // Megabytes at times, each record in its own room: written side by side.
    constexpr auto size = static_cast<std::size_t>(Backdrop::byteCount);
    archive.addLump(name, [&](Lump& lump) {
        const std::span<unsigned char> room = lump.writeRoom(backdrops.size() * size);
        // Without the full room the slices below would run past its end, so nothing is written.
        if (room.size() != backdrops.size() * size) {
            return;
        }
        forEachIndex(backdrops.size(), room.size(), [&](std::size_t b) {
            // Record b fills only the bytes from b * size up to (b + 1) * size, so no two calls
            // share a byte and the order in which they finish does not matter.
            writeBackdrop(*backdrops[b], room.subspan(b * size).first<Backdrop::byteCount>());
        });
    });
}

void writeTilesetsLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int) {
    addWritten(archive, name, rpg.tilesets.nodes, [](Lump& lump, MaptileNode& t) { lump << t; });
}

// Walks the same list in the same order as the tileset pictures, so record n in both lumps belongs
// to tileset n. The two patterns of a tileset are written together, 0 before 1.
void writeTileAnimationsLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int) {
    addWritten(archive, name, rpg.tilesets.nodes,
               [](Lump& lump, MaptileNode& t) { lump << t.animations[0] << t.animations[1]; });
}

void writeMapHeadersLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int) {
    auto& maps = rpg.maps.maps;
    if (maps.empty()) {
        return;
    }
    const int recordSize = mapRecordSize(rpg);
    archive.addLump(name, [&](Lump& lump) {
        Map empty; // the header of a number without a map
        for (auto& map : maps) {
            std::int64_t start = lump.tell();
            // A gap in the list still takes a record: leaving it out would move every later map
            // down by one number.
            lump << (map ? *map : empty);
            // Longer records keep the table's size; the reader skips the padding.
            while (lump.tell() - start < recordSize) {
                char zero = 0;
                lump.writeBuffer(&zero, 1);
            }
        }
    });
}

void writeMapNamesLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int) {
    if (!rpg.maps.maps.empty()) {
        archive.addLump(name, [&](Lump& lump) { writeMapNames(lump, rpg.maps); });
    }
}

void writeDoorPlacesLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int) {
    if (!rpg.maps.maps.empty()) {
        archive.addLump(name, [&](Lump& lump) { writeDoorLocations(lump, rpg.maps); });
    }
}

void writeTilemapLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map) {
    Tilemap& tilemap = mapOf(rpg, map).tilemap;
    // The width of the base layer alone decides whether the map has a tilemap to write.
    if (tilemap.base.width > 0) {
        archive.addLump(name, [&](Lump& lump) { writeTilemap(lump, tilemap); });
    }
}

template <auto Member>
void writeLayerLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map) {
    Layer& layer = mapOf(rpg, map).*Member;
    if (layer.width > 0) {
        archive.addLump(name, [&](Lump& lump) { lump << layer; });
    }
}

void writePassabilityLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map) {
    writeLayerLump<&Map::passability>(archive, rpg, name, map);
}

void writeZonesLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map) {
    writeLayerLump<&Map::zones>(archive, rpg, name, map);
}

// Maps 0..99 take the 16-bit form, whose lump name has two digits; higher maps the 32-bit one.
void writeDoorLinksLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map) {
    Map& m = mapOf(rpg, map);
    if (hasLinks(m)) {
        // Map 99 is the last to take Short and map 100 the first to take Wide, so the name passed
        // in must suit the same limit.
        auto form = map <= 99 ? DoorLinkForm::Short : DoorLinkForm::Wide;
        archive.addLump(name, [&](Lump& lump) { writeDoorLinks(lump, m, form); });
    }
}

void writePlacementsLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map) {
    NPCLocationList& placements = mapOf(rpg, map).npcLocations;
    if (placements.size() > 0) {
        archive.addLump(name, [&](Lump& lump) {
            // The size counts ten bytes for every slot there is, not just for the placements in
            // use.
            lump.writeBSAVE(static_cast<short>(NPCLocationList::slotCount * 10));
            writePlacements(lump, placements);
        });
    }
}

void writeNPCsLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map) {
    auto& npcs = mapOf(rpg, map).npcs;
    if (!npcs.empty()) {
        archive.addLump(name, [&](Lump& lump) {
            // Thirty bytes for each NPC: four of them announce 120 bytes. The size goes out before
            // the records, so a change to the length of an NPC record has to be made here too.
            lump.writeBSAVE(static_cast<short>(npcs.size() * 30));
            for (auto& npc : npcs) {
                lump << *npc;
            }
        });
    }
}
