/*
 * Checks that items, shops and vehicles are decoded from fixed byte offsets and written back
 * unchanged. The helpers fill a record with a pattern, add valid text, and clear the bits that the
 * writer does not keep, because a full byte comparison would fail on them. Separate tests then set
 * those bits on purpose and check that they are ignored and come out as zero. Records placed one
 * after another show that each read stops exactly where the next record begins.
 */
#include "data/item.hpp"
#include "data/shop.hpp"
#include "data/vehicle.hpp"
#include "record_test_bytes.hpp"

#include <gtest/gtest.h>

using namespace record_test;

namespace {
Bytes itemBytes(const char* name, unsigned seed) {
    Bytes bytes = patternBytes(Item::recordSize, seed);
    putWideText(bytes, 0, Item::nameField, name);
    // The name field holds a 16-bit length and eight two-byte characters, so the description
    // starts at 2 + 8 * 2 = 18.
    putWideText(bytes, 18, Item::descriptionField, "Restores a little health.");
    return bytes;
}

Bytes shopBytes(const char* name) {
    Bytes bytes = patternBytes(Shop::recordSize);
    putWideText(bytes, 0, Shop::nameField, name);
    // This byte is not kept in the Shop and is written as zero.
    bytes[35] = 0;
    return bytes;
}

Bytes vehicleBytes(const char* name, unsigned seed) {
    Bytes bytes = patternBytes(Vehicle::recordSize, seed);
    putByteText(bytes, 0, Vehicle::nameField, name);
    // Of the second flags byte only bit 0 is kept, and the remaining seven bits are written as
    // zero.
    bytes[19] &= 0x01;
    return bytes;
}
} // namespace

TEST(ItemRecord, LumpOfThreeRecordsGivesThreeItems) {
    Bytes lump;
    for (const char* name : {"Potion", "Ether", "Elixir"}) {
        Bytes record = itemBytes(name, static_cast<unsigned>(lump.size()));
        lump.insert(lump.end(), record.begin(), record.end());
    }
    auto items = readAll<Item>(lump, Item::recordSize);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_STREQ(items[2].name.data(), "Elixir");
    EXPECT_STREQ(items[2].description.data(), "Restores a little health.");
}

TEST(ItemRecord, LongNameIsCutToEightAndTheDescriptionStillStartsAtByte18) {
    Bytes bytes = itemBytes("ABCDEFGH", 1);
    // The length claims nine characters where eight fit. Taking it literally would pull the start
    // of the description into the name.
    put16(bytes, 0, 9);
    auto item = readOne<Item>(bytes);
    EXPECT_STREQ(item.name.data(), "ABCDEFGH");
    EXPECT_STREQ(item.description.data(), "Restores a little health.");
}

TEST(ItemRecord, FlagsBytesGiveBooleansInBitOrder) {
    Bytes bytes = itemBytes("Potion", 2);
    // Eleven bytes of eight bits make the 88 flags. The pattern is cleared first so that the bits
    // set below are the only ones.
    for (int k = 130; k < 141; ++k) {
        bytes[k] = 0;
    }
    bytes[130] = 0x81;
    bytes[138] = 0x02;
    auto item = readOne<Item>(bytes);
    for (int k = 0; k < 88; ++k) {
        // 0x81 in byte 130 gives flags 0 and 7. 0x02 in byte 138 is bit 1 of the ninth byte, so
        // flag 8 * 8 + 1 = 65.
        EXPECT_EQ(item.flags[k], k == 0 || k == 7 || k == 65) << k;
    }
}

TEST(ItemRecord, WriterReproducesTheRecord) {
    Bytes bytes = itemBytes("Potion", 3);
    std::int64_t consumed = 0;
    auto item = readOne<Item>(bytes, &consumed);
    EXPECT_EQ(consumed, Item::recordSize);
    EXPECT_EQ(writeOne(item), bytes);
}

TEST(ShopRecord, FifteenCharacterNameAndNumbersAreKept) {
    // Fifteen characters fill the name field, which ends at 2 + 15 * 2 = 32, where the number
    // begins. A name read one character too far would disturb that number.
    Bytes bytes = shopBytes("General Goods!!");
    put16(bytes, 32, -1234);
    std::int64_t consumed = 0;
    auto shop = readOne<Shop>(bytes, &consumed);
    EXPECT_EQ(consumed, Shop::recordSize);
    EXPECT_STREQ(shop.name.data(), "General Goods!!");
    EXPECT_EQ(shop.numberAfterName, -1234);
    EXPECT_EQ(writeOne(shop), bytes);
}

TEST(ShopRecord, ByteAfterTheFlagsIsIgnoredAndWrittenAsZero) {
    Bytes bytes = shopBytes("Inn");
    Bytes noisy = bytes;
    noisy[35] = 0xFF;
    auto shop = readOne<Shop>(noisy);
    // Records read with 0xFF and with 0 in byte 35 compare equal, so the ignored byte leaves no
    // trace in the Shop.
    EXPECT_EQ(shop, readOne<Shop>(bytes));
    EXPECT_EQ(writeOne(shop), bytes);
}

TEST(VehicleRecord, LumpOfTwoRecordsGivesTwoVehicles) {
    Bytes lump = vehicleBytes("Boat", 1);
    Bytes second = vehicleBytes("Airship", 2);
    lump.insert(lump.end(), second.begin(), second.end());
    auto vehicles = readAll<Vehicle>(lump, Vehicle::recordSize);
    ASSERT_EQ(vehicles.size(), 2u);
    EXPECT_STREQ(vehicles[0].name.data(), "Boat");
    EXPECT_STREQ(vehicles[1].name.data(), "Airship");
}

TEST(VehicleRecord, SecondFlagsByteKeepsOnlyBitZero) {
    struct Case {
        unsigned char stored;
        bool flag;
        unsigned char written;
    };
    // 0xFE has every bit set except bit 0, so the flag is false and 0 is written. 0x03 has bit 0
    // set, and its other bit is lost, so 1 is written.
    for (auto c : {Case{0xFE, false, 0}, Case{0x03, true, 1}, Case{0x01, true, 1}}) {
        Bytes bytes = vehicleBytes("Boat", 3);
        bytes[19] = c.stored;
        auto vehicle = readOne<Vehicle>(bytes);
        EXPECT_EQ(vehicle.lastFlag, c.flag) << int(c.stored);
        EXPECT_EQ(writeOne(vehicle)[19], c.written) << int(c.stored);
    }
}

TEST(VehicleRecord, WriterReproducesTheRecord) {
    Bytes bytes = vehicleBytes("Airship", 4);
    std::int64_t consumed = 0;
    auto vehicle = readOne<Vehicle>(bytes, &consumed);
    // Equal bytes alone would not show a read that went too far, so the position in the lump is
    // checked as well.
    EXPECT_EQ(consumed, Vehicle::recordSize);
    EXPECT_EQ(writeOne(vehicle), bytes);
}
