/*
 * Builds door and map name lumps in memory, runs them through the loader or the reader functions,
 * and checks the maps that result. The loading tests pack bytes by hand, wrap them in an archive
 * under a name that selects the reader and, for link lumps, the map, then inspect the loaded game.
 * The last two tests go the other way: they write maps to bytes, check the size, and read the
 * bytes into fresh maps for comparison. No state is shared between tests.
 */
#include "data/door_lumps.hpp"
#include "support/archive_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace fixture;

namespace {

// A door links lump of either form whose five arrays are filled by `slot(i)` for link i.
struct LinkValues {
    // Wider than the other fields so that a test can give a source beyond 16 bits, such as 65538.
    long source;
    short destDoor, destMap, extra1, extra2;
};

// The lump is stored by column: all sources first, then all destination doors, and so on. `slot`
// is therefore called five times for each link and must return the same values every time.
template <class Slot> Bytes doorLinksLump(DoorLinkForm form, Slot slot) {
    return written([&](Lump& lump) {
        lump.writeBSAVE(0);
        for (int field = 0; field < 5; ++field) {
            for (int i = 0; i < doorLinkSlots; ++i) {
                LinkValues v = slot(i);
                long value = field == 0   ? v.source
                             : field == 1 ? v.destDoor
                             : field == 2 ? v.destMap
                             : field == 3 ? v.extra1
                                          : v.extra2;
                if (form == DoorLinkForm::Short) {
                    lump << static_cast<short>(value);
                } else {
                    lump << static_cast<int>(value);
                }
            }
        }
    });
}

} // namespace

TEST(LoaderDoors, DoorLocationsFillMapsInOrder) {
    // A record is 600 bytes per map: 100 column words, then 100 row words at byte 200, then 100
    // enabled words at byte 400. Door 7 thus has its words at 14, 214 and 414.
    Bytes record0 = filled(600);
    putWord(record0, 2 * 7, 12);      // door 7 column
    putWord(record0, 200 + 2 * 7, 5); // row + 1
    putWord(record0, 400 + 2 * 7, 1); // enabled
    putWord(record0, 200 + 2 * 8, 0); // door 8: row -1
    putWord(record0, 400 + 2 * 8, 2); // only 1 enables
    Bytes record1 = filled(600);
    putWord(record1, 0, 3);
    putWord(record1, 400, 1);
    Loaded game = load(oneLump("GAME.DOX", concat({record0, record1})));
    ASSERT_EQ(game.rpg->maps.getSize(), 2u);
    const Map& map0 = *game.rpg->getMap(0);
    EXPECT_EQ(map0.doors[7].getPosition(), Point2D(12, 4));
    EXPECT_TRUE(map0.doors[7].isEnabled());
    EXPECT_EQ(map0.doors[8].getY(), -1);
    EXPECT_FALSE(map0.doors[8].isEnabled());
    EXPECT_EQ(game.rpg->getMap(1)->doors[0].getX(), 3);
    EXPECT_TRUE(game.rpg->getMap(1)->doors[0].isEnabled());
}

TEST(LoaderDoors, ShortLinksAppendToTheirSourceDoorInLinkOrder) {
    Bytes lump = doorLinksLump(DoorLinkForm::Short, [](int i) {
        // Links 0 and 7 leave from door 3. Link 9 names door 100, one past the last door, and the
        // rest name -1, so none of those may end up on a door.
        long source = i == 0 || i == 7 ? 3 : i == 9 ? 100 : -1;
        return LinkValues{source, static_cast<short>(i), static_cast<short>(i + 1),
                          static_cast<short>(-i), 9};
    });
    ASSERT_EQ(lump.size(), 2007u);
    ArchiveWriter archive;
    archive.addLump("GAME.D04", lump);
    archive.addLump("GAME.D04", lump); // a second lump appends further links
    Loaded game = load(archive);
    // Loading map 4 grows the list to hold maps 0 to 4.
    ASSERT_EQ(game.rpg->maps.getSize(), 5u);
    const auto& links = game.rpg->getMap(4)->doors[3].links;
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[0], DoorLink(0, 1, 0, 9));
    EXPECT_EQ(links[1], DoorLink(7, 8, -7, 9));
    EXPECT_EQ(links[2], DoorLink(0, 1, 0, 9));
    for (int d = 0; d < Map::doorCount; ++d) {
        if (d != 3) {
            EXPECT_TRUE(game.rpg->getMap(4)->doors[d].links.empty()) << d;
        }
    }
}

TEST(LoaderDoors, WideLinksUseTheLowSixteenBitsAndAnUnsignedSource) {
    Bytes lump = doorLinksLump(DoorLinkForm::Wide, [](int i) {
        long source = i == 0 ? 99 : i == 1 ? 0x10000 + 2 : -1; // 65538 is not a door
        return LinkValues{source, static_cast<short>(-2), 0x7FFF, 1, 2};
    });
    ASSERT_EQ(lump.size(), 4007u);
    // A wide entry whose high half is set keeps its low half only.
    Bytes bumped = lump;
    // Skips the 7 header bytes and two columns of 200 four-byte entries, giving byte 1607. The
    // high half of an entry comes first, so changing this byte must leave the destination map at
    // 0x7FFF.
    std::size_t destMapOfLink0 = 7 + 2 * 4 * doorLinkSlots;
    bumped[destMapOfLink0] = 0x05; // high half 0x0005
    Loaded game = load(oneLump("120.D", bumped));
    const Map* map = game.rpg->getMap(120);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->doors[99].links.size(), 1u);
    EXPECT_EQ(map->doors[99].links[0], DoorLink(-2, 0x7FFF, 1, 2));
    // Cutting source 65538 to its low half would give 2, so a link here would mean the source was
    // narrowed before its range check.
    EXPECT_TRUE(map->doors[2].links.empty());
}

TEST(LoaderDoors, MapNamesOfEightyBytesEach) {
    // Two whole records and 40 bytes of a third, which still counts as a map.
    Bytes names = filled(160 + 40);
    // The first byte of a record is the name's length, so only "Hello" is kept of the eleven
    // characters stored.
    names[0] = 5;
    std::memcpy(&names[1], "Hello there", 11);
    names[80] = 200; // above 79 (and negative as a signed byte): never past the name
    std::memset(&names[81], 'x', 79);
    names[160] = 127;
    std::memset(&names[161], 'y', 39);
    Loaded game = load(oneLump("GAME.MN", names));
    ASSERT_EQ(game.rpg->maps.getSize(), 3u);
    EXPECT_STREQ(game.rpg->getMap(0)->name, "Hello");
    EXPECT_LE(std::strlen(game.rpg->getMap(1)->name), 79u);
    // The last record reaches past the lump's end into nothing: at most 79 characters.
    EXPECT_LE(std::strlen(game.rpg->getMap(2)->name), 79u);
}

TEST(LoaderDoors, LinkWriterCollectsDoorsInOrderAndDropsWhatDoesNotFit) {
    for (DoorLinkForm form : {DoorLinkForm::Short, DoorLinkForm::Wide}) {
        Map map;
        map.doors[5].links = {DoorLink(1, 2, 3, 4), DoorLink(5, 6, 7, 8)};
        map.doors[0].links = {DoorLink(-1, -2, -3, -4)};
        Bytes bytes = written([&](Lump& lump) { EXPECT_EQ(writeDoorLinks(lump, map, form), 3); });
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(doorLinksBytes(form)));
        Map back;
        Lump lump = Lump::fromBytes(bytes);
        // The count of 3 also shows that the 197 unused slots are not read back as links.
        EXPECT_EQ(readDoorLinks(lump, back, form), 3);
        EXPECT_EQ(back.doors, map.doors);

        Map crowded;
        for (int d = 0; d < Map::doorCount; ++d) {
            // Three links on each of 100 doors make 300, but a lump has 200 slots, so the writer
            // reports 200 and the size stays the same.
            crowded.doors[d].links.assign(3, DoorLink(static_cast<short>(d), 0, 0, 0));
        }
        Bytes full =
            written([&](Lump& out) { EXPECT_EQ(writeDoorLinks(out, crowded, form), 200); });
        EXPECT_EQ(full.size(), static_cast<std::size_t>(doorLinksBytes(form)));
    }
}

TEST(LoaderDoors, LocationAndNameWritersMirrorTheReaders) {
    MapList maps;
    // Indexing has a side effect here: it grows the list so that maps 0 and 1 both exist before
    // they are filled.
    maps[1];
    std::strcpy(maps[0]->name, "Town");
    // 79 characters is the longest name an 80-byte record can hold after its length byte.
    std::strcpy(maps[1]->name, std::string(79, 'w').c_str());
    maps[1]->doors[99].setX(-7);
    // Rows are stored plus one, so -1 is written as 0 and must come back as -1.
    maps[1]->doors[99].setY(-1);
    maps[1]->doors[99].setEnabled(true);
    Bytes names = written([&](Lump& lump) { writeMapNames(lump, maps); });
    Bytes doors = written([&](Lump& lump) { writeDoorLocations(lump, maps); });
    EXPECT_EQ(names.size(), 160u);
    EXPECT_EQ(doors.size(), 1200u);
    MapList back;
    Lump namesIn = Lump::fromBytes(names);
    Lump doorsIn = Lump::fromBytes(doors);
    // The readers take the lump's size in bytes and return the number of maps: 160 / 80 and 1200 /
    // 600 both give 2.
    EXPECT_EQ(readMapNames(namesIn, back, 160), 2);
    EXPECT_EQ(readDoorLocations(doorsIn, back, 1200), 2);
    for (unsigned k = 0; k < 2; ++k) {
        EXPECT_STREQ(back[k]->name, maps[k]->name);
        EXPECT_EQ(back[k]->doors, maps[k]->doors);
    }
}
