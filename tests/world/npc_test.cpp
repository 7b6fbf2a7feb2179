#include "world/npc.hpp"
#include "world/npc_location_list.hpp"
#include "world_bytes.hpp"

#include <gtest/gtest.h>

#include <algorithm>

TEST(NPC, GettersTranslateCodes) {
    struct Case {
        short stored;
        short expected;
    };
    NPC npc;
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 10}, Case{4, 4}, Case{5, 5},
                   Case{6, -1}, Case{-2, -1}}) {
        npc.speed = c.stored;
        EXPECT_EQ(npc.getSpeed(), c.expected) << "speed code " << c.stored;
    }
    for (Case c : {Case{0, 0}, Case{8, 8}, Case{9, 0}, Case{-1, 0}}) {
        npc.moveType = c.stored;
        EXPECT_EQ(npc.getMoveType(), c.expected) << "move type " << c.stored;
    }
    for (Case c : {Case{0, NPC::USE_KEY}, Case{1, NPC::INERT}, Case{2, NPC::STEP_ON},
                   Case{5, NPC::USE_KEY}, Case{-1, NPC::USE_KEY}}) {
        npc.activation = c.stored;
        EXPECT_EQ(npc.getActivationType(), c.expected) << "activation " << c.stored;
    }
    for (Case c : {Case{0, 0}, Case{7, 1007}, Case{32000, static_cast<short>(33000 - 65536)}}) {
        npc.usable = c.stored;
        EXPECT_EQ(npc.getUsable(), c.expected) << "usable " << c.stored;
    }
}

TEST(NPC, ReadsFifteenWordsInOrderAndWritesThemBack) {
    Bytes record = shorts({12, 3, 8, 2, 40, -5, 6, 7, 1, 21, -22, 4, 13, 14, -15});
    Lump lump = Lump::fromBytes(record);
    NPC npc;
    lump >> npc;
    EXPECT_EQ(lump.tell(), 30);
    EXPECT_EQ(npc.getPicture(), 12);
    EXPECT_EQ(npc.getPalette(), 3);
    EXPECT_EQ(npc.getMoveType(), 8);
    EXPECT_EQ(npc.getSpeed(), 2);
    EXPECT_EQ(npc.getTextbox(), 40);
    EXPECT_EQ(npc.getActivationType(), NPC::INERT);
    EXPECT_EQ(npc.getTag1(), 21);
    EXPECT_EQ(npc.getTag2(), -22);
    EXPECT_EQ(npc.getUsable(), 1004);
    EXPECT_EQ(written(npc), record); // words 5-7 and 12-14 included
}

namespace {

// The five arrays of 300 words from per-slot values; slots not given are all 0.
Bytes placementArrays(const std::vector<std::array<int, 5>>& slots) {
    Bytes bytes;
    for (int array = 0; array < 5; ++array) {
        for (int i = 0; i < NPCLocationList::slotCount; ++i) {
            appendShort(bytes, static_cast<std::size_t>(i) < slots.size()
                                   ? slots[static_cast<std::size_t>(i)][array]
                                   : 0);
        }
    }
    return bytes;
}

} // namespace

TEST(NPCLocationList, ReadsFiveArraysWithRowAndNumberOffsets) {
    // x, stored row, stored NPC number, direction, frame
    Bytes bytes = placementArrays({{5, 4, 3, 1, 1}, {2, 0, 0, 3, 0}, {9, 1, 1, 2, 1}});
    Lump lump = Lump::fromBytes(bytes);
    NPCLocationList list;
    lump >> list;
    EXPECT_EQ(lump.tell(), 3000);
    ASSERT_EQ(list.size(), 300u);

    const NPCLocation* first = list.at(0);
    EXPECT_EQ(first->x, 5);
    EXPECT_EQ(first->y, 3);
    EXPECT_EQ(first->getID(), 2);
    EXPECT_EQ(first->direction, 1);
    EXPECT_EQ(first->frame, 1);
    EXPECT_EQ(first->stepsLeft, 0);

    EXPECT_EQ(list.at(1)->y, -1); // stored row 0
    EXPECT_EQ(list.at(1)->getID(), -1);
    EXPECT_EQ(list.at(2)->getID(), 0);
    EXPECT_EQ(list.at(299)->getID(), -1);

    EXPECT_TRUE(written(list).empty());
    Lump out = Lump::inMemory();
    writePlacements(out, list);
    EXPECT_EQ(out.bytes(), bytes);
}

TEST(NPCLocationList, WritesMissingSlotsAsEmpty) {
    NPCLocationList list;
    list[0]->setX(4);
    list[0]->setY(6);
    list[0]->setID(1);
    Lump out = Lump::inMemory();
    writePlacements(out, list);
    // Slots the list lacks: tile (0, 0), no NPC.
    std::vector<std::array<int, 5>> slots(300, {0, 1, 0, 0, 0});
    slots[0] = {4, 7, 2, 0, 0};
    EXPECT_EQ(out.bytes(), placementArrays(slots));
    EXPECT_EQ(list.size(), 1u); // writing does not grow the list
    Lump in = Lump::fromBytes(out.bytes());
    NPCLocationList back;
    in >> back;
    EXPECT_EQ(*back.at(0), *list.at(0));
    EXPECT_EQ(back.at(1)->getID(), -1);
    EXPECT_EQ(back.at(299)->getID(), -1);
}

// A slot exists once its column word is there; every word the bytes hold is kept, and the words
// after their end read as 0 (the row and NPC number, stored plus one, as -1).
TEST(NPCLocationList, KeepsEveryWordTheBytesHold) {
    struct Case {
        int words; // words of 1 that the bytes hold
        unsigned size;
        unsigned slot;
        short x, y, id, direction, frame;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},         {3, 3, 2, 1, -1, -1, 0, 0},
        {300, 300, 299, 1, -1, -1, 0, 0}, {301, 300, 0, 1, 0, -1, 0, 0},
        {301, 300, 1, 1, -1, -1, 0, 0},   {601, 300, 0, 1, 0, 0, 0, 0},
        {601, 300, 1, 1, 0, -1, 0, 0},    {901, 300, 0, 1, 0, 0, 1, 0},
        {1500, 300, 299, 1, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        Bytes bytes;
        for (int w = 0; w < c.words; ++w) {
            bytes.insert(bytes.end(), {1, 0});
        }
        Lump lump = Lump::fromBytes(bytes);
        NPCLocationList list;
        list[299];
        lump >> list;
        ASSERT_EQ(list.size(), c.size) << c.words;
        if (c.size == 0) {
            continue;
        }
        const NPCLocation& slot = *list.at(c.slot);
        EXPECT_EQ(slot.x, c.x) << c.words << " slot " << c.slot;
        EXPECT_EQ(slot.y, c.y) << c.words << " slot " << c.slot;
        EXPECT_EQ(slot.getID(), c.id) << c.words << " slot " << c.slot;
        EXPECT_EQ(slot.direction, c.direction) << c.words << " slot " << c.slot;
        EXPECT_EQ(slot.frame, c.frame) << c.words << " slot " << c.slot;
    }
}

TEST(NPCLocationList, IndexingGrowsAndPointersStayValid) {
    NPCLocationList list;
    EXPECT_EQ(list.at(0), nullptr);
    NPCLocation* first = list[0];
    first->setX(11);
    NPCLocation* last = list[299];
    EXPECT_EQ(list.size(), 300u);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(first->x, 11);
    EXPECT_EQ(last->getID(), -1); // a slot no lump filled is empty
    EXPECT_EQ(list.at(300), nullptr);
}

TEST(NPCLocation, ResetReturnsToInitialValues) {
    NPCLocation location;
    location.setX(5);
    location.setY(3);
    location.setDirection(2);
    location.setFrame(1);
    location.x = 7;
    location.y = 1;
    location.direction = 0;
    location.frame = 0;
    location.stepsLeft = 4;
    location.reset();
    EXPECT_EQ(location.x, 5);
    EXPECT_EQ(location.y, 3);
    EXPECT_EQ(location.direction, 2);
    EXPECT_EQ(location.frame, 1);
    EXPECT_EQ(location.stepsLeft, 0);
}
