#include "world/map_list.hpp"
#include "world_bytes.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

TEST(Map, NewMapIsEmptyWithZeroHeader) {
    Map map;
    EXPECT_STREQ(map.name, "");
    EXPECT_EQ(map.getTileset(), 0);
    EXPECT_EQ(map.getEdgeMode(), 0);
    EXPECT_EQ(map.getDefaultTile(), 0);
    EXPECT_EQ(map.getFootOffset(), 0);
    EXPECT_EQ(map.getDrawOrder(), 0);
    EXPECT_EQ(written(map), Bytes(40, 0));
    EXPECT_EQ(map.tilemap.getTile(0, 0, 0), -1);
    EXPECT_EQ(map.passability.getTile(0, 0), 0);
    EXPECT_EQ(map.zones.getTile(0, 0), 0);
    EXPECT_TRUE(map.npcs.empty());
    EXPECT_EQ(map.npcLocations.size(), 0u);
    for (const DoorLocation& door : map.doors) {
        EXPECT_EQ(door, DoorLocation());
    }
}

TEST(Map, HeaderRecordReadsWordsAndTrailerAndWritesThemBack) {
    Bytes record =
        shorts({3, 101, 102, 103, 104, 2, 77, 107, 108, 109, 110, -6, 112, 113, 114, 115, 1});
    record.insert(record.end(), {0xAA, 0x01, 0x02, 0x03, 0x04, 0xFF});
    record.push_back(0x55); // next record: not read
    Lump lump = Lump::fromBytes(record);
    Map map;
    lump >> map;
    EXPECT_EQ(lump.tell(), 40);
    EXPECT_EQ(map.getTileset(), 3);
    EXPECT_EQ(map.getEdgeMode(), 2);
    EXPECT_EQ(map.getDefaultTile(), 77);
    EXPECT_EQ(map.getFootOffset(), -6);
    EXPECT_EQ(map.getDrawOrder(), 1);
    EXPECT_EQ(static_cast<unsigned char>(map.trailer[0]), 0xAA);
    record.pop_back();
    EXPECT_EQ(written(map), record);
}

TEST(Map, HeaderReaderTouchesNothingElse) {
    Map map;
    std::strcpy(map.name, "Castle");
    map.doors[4].setEnabled(true);
    map.npcs.push_back(std::make_unique<NPC>());
    Lump lump = Lump::fromBytes(Bytes(40, 1));
    lump >> map;
    EXPECT_STREQ(map.name, "Castle");
    EXPECT_TRUE(map.doors[4].isEnabled());
    EXPECT_EQ(map.npcs.size(), 1u);
}

TEST(Map, NPCAndDoorLookupsAnswerNullOutOfRange) {
    Map map;
    map.npcs.push_back(std::make_unique<NPC>());
    map.npcs.back()->picture = 9;
    ASSERT_NE(map.getNPC(0), nullptr);
    EXPECT_EQ(map.getNPC(0)->getPicture(), 9);
    EXPECT_EQ(map.getNPC(1), nullptr);
    EXPECT_EQ(map.getNPC(-1), nullptr);
    EXPECT_EQ(map.getDoor(0), &map.doors[0]);
    EXPECT_EQ(map.getDoor(99), &map.doors[99]);
    EXPECT_EQ(map.getDoor(100), nullptr);
    EXPECT_EQ(map.getDoor(-1), nullptr);
}

// Every number below the size answers with a map; those no lump described share one default
// empty map (header words 0, no tiles, placements or doors) instead of a map's storage each.
TEST(MapList, NumbersBelowTheSizeAreMapsAndTheUndescribedShareOneDefault) {
    MapList list;
    EXPECT_EQ(list.at(0), nullptr);
    Map* five = list[5];
    EXPECT_EQ(list.getSize(), 6u);
    const Map* blank = list.at(0);
    ASSERT_NE(blank, nullptr);
    EXPECT_NE(blank, five);
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_EQ(list.at(i), blank) << i;
        EXPECT_FALSE(list.described(i)) << i;
        EXPECT_EQ(list.maps[i], nullptr) << i; // no storage of their own
    }
    EXPECT_EQ(blank->getTileset(), 0);
    EXPECT_EQ(blank->tilemap.getWidth(), 0);
    EXPECT_EQ(blank->npcLocations.size(), 0u);
    EXPECT_FALSE(blank->doors.filled());
    EXPECT_TRUE(list.described(5));
    five->tileset = 4;
    list[20];
    EXPECT_EQ(list[5], five); // earlier maps stay where they are
    EXPECT_EQ(five->getTileset(), 4);
    EXPECT_EQ(std::as_const(list).at(12), blank);
    EXPECT_EQ(list.at(21), nullptr);
    EXPECT_FALSE(list.described(21));
    EXPECT_EQ(list.getSize(), 21u);
    EXPECT_TRUE(written(list).empty());
}

TEST(DoorTable, TakesRoomOnlyWhenWritten) {
    Map map;
    const Map& reading = map;
    EXPECT_FALSE(reading.doors[99].isEnabled());
    EXPECT_EQ(reading.getDoor(5)->getPosition(), Point2D());
    EXPECT_FALSE(map.doors.filled());
    map.doors[3].setEnabled(true);
    EXPECT_TRUE(map.doors.filled());
    DoorTable copy = map.doors;
    EXPECT_TRUE(std::as_const(copy)[3].isEnabled());
    EXPECT_EQ(copy, map.doors);
    EXPECT_NE(copy, DoorTable());
}
