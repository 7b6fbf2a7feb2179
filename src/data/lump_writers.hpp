#pragma once

#include "data/archive_writer.hpp"
#include "data/rpg.hpp"

#include <string>

// The archive writer's codec of each lump kind: what one row of the table of lump kinds writes.
// Each adds the lump `name` when the database holds something of its kind, and nothing when it
// holds nothing. `map` is the map a per-map kind writes, -1 for the others.

// A list of records back to back, each written with its writer `operator<<`.
template <auto Member>
void writeRecordsLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int) {
    if (!(rpg.*Member).empty()) {
        archive.addRecords(name, rpg.*Member);
    }
}

// A record the database may lack.
template <auto Member>
void writeOptionalLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int) {
    if (auto& record = rpg.*Member) {
        archive.addLump(name, [&](Lump& lump) { lump << *record; });
    }
}

// Sprites and enemy pictures, column-packed in the layout their reader expects.
template <auto Member>
void writeColumnsLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int) {
    auto& pictures = rpg.*Member;
    if (!pictures.empty()) {
        archive.addLump(name, [&](Lump& lump) {
            for (auto& picture : pictures) {
                writeColumnPacked(lump, *picture);
            }
        });
    }
}

void writeGeneralLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
void writePalettesLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
void writeFontLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
void writeBackdropsLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
void writeTilesetsLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
void writeTileAnimationsLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
void writeMapHeadersLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
void writeMapNamesLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
void writeDoorPlacesLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);

// One map's lumps.
void writeTilemapLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
void writePassabilityLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
void writeZonesLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
void writeDoorLinksLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
void writePlacementsLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
void writeNPCsLump(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);
