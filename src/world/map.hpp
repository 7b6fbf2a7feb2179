#pragma once

#include "io/lump.hpp"
#include "world/door_table.hpp"
#include "world/layer.hpp"
#include "world/npc.hpp"
#include "world/npc_location_list.hpp"
#include "world/tilemap.hpp"

#include <array>
#include <memory>
#include <vector>

// One playable map. Its parts arrive in separate lumps; a new map is empty (no layers, no NPCs,
// 100 disabled doors at (0, 0), header words 0), and owns nothing on the heap until filled, so
// that a lump which only names a map costs a few hundred bytes.
class Map {
  public:
    static constexpr int doorCount = static_cast<int>(DoorTable::doorCount);
    static constexpr int nameSize = 80;
    // The header record as the map header lump holds it when the archive gives no other size.
    static constexpr int headerRecordSize = 40;

    short getTileset() const { return tileset; }
    short getEdgeMode() const { return edgeMode; }
    short getDefaultTile() const { return defaultTile; }
    short getFootOffset() const { return footOffset; }
    short getDrawOrder() const { return drawOrder; }
    // NPC definition `id`, or null when the map has none of that number.
    const NPC* getNPC(int id) const;
    // Door `number`, or null outside 0..99.
    const DoorLocation* getDoor(int number) const;

    // NUL-terminated, at most 79 characters.
    char name[nameSize] = {};
    Tilemap tilemap;
    Layer passability;
    Layer zones;
    std::vector<std::unique_ptr<NPC>> npcs;
    NPCLocationList npcLocations;
    DoorTable doors;

    // The 17 header words; the unnamed ones are kept and written back.
    short tileset = 0;
    std::array<short, 4> header1to4{};
    // 0 nothing beyond the edge, 1 wrap around, 2 stop and draw defaultTile beyond it.
    short edgeMode = 0;
    short defaultTile = 0;
    std::array<short, 4> header7to10{};
    short footOffset = 0;
    std::array<short, 4> header12to15{};
    // 0 NPCs in front of the party, 1 behind it.
    short drawOrder = 0;
    std::array<char, 6> trailer{};
};

template <class IO> void transfer(IO& io, Map& map) {
    io.number(map.tileset);
    io.numbers(map.header1to4);
    io.number(map.edgeMode);
    io.number(map.defaultTile);
    io.numbers(map.header7to10);
    io.number(map.footOffset);
    io.numbers(map.header12to15);
    io.number(map.drawOrder);
    io.bytes(map.trailer);
}

// The header record (headerRecordSize bytes); touches no other member.
Lump& operator>>(Lump& lump, Map& map);
Lump& operator<<(Lump& lump, Map& map);
