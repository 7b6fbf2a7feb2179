#include "world/npc_location_list.hpp"

#include "world/owned_list.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

NPCLocation* NPCLocationList::operator[](unsigned i) {
    return growTo(locations, i);
}
NPCLocation* NPCLocationList::at(unsigned i) {
    return findIn(locations, i);
}
const NPCLocation* NPCLocationList::at(unsigned i) const {
    return findIn(locations, i);
}

namespace {

using SlotArray = std::array<short, NPCLocationList::slotCount>;

SlotArray readSlots(Lump& lump) {
    SlotArray values{};
    for (auto& v : values) {
        lump >> v;
    }
    return values;
}

void writeSlots(Lump& lump, const SlotArray& values) {
    for (const auto& v : values) {
        lump << v;
    }
}

} // namespace

// The file holds rows and NPC numbers plus one, so that 0 marks an empty slot. Only the words
// the lump backs are kept: a slot exists once its column is backed (usually all 300), and a word
// that the end of the file (or the allowance for reading past the lump) cuts off reads as 0, as
// a read after the end delivers nothing.
Lump& operator>>(Lump& lump, NPCLocationList& list) {
    constexpr int arrays = 5;
    constexpr auto arrayBytes = static_cast<std::int64_t>(sizeof(SlotArray));
    const std::int64_t backed = lump.bytesBackedOf(arrays * arrayBytes);
    std::array<SlotArray, arrays> values;
    for (SlotArray& array : values) {
        array = readSlots(lump);
    }
    auto word = [&](int array, unsigned slot) -> short {
        const std::int64_t end = array * arrayBytes + 2 * (std::int64_t{slot} + 1);
        return end <= backed ? values[static_cast<std::size_t>(array)][slot] : short{0};
    };
    const std::int64_t slots = std::clamp<std::int64_t>(backed / 2, 0, NPCLocationList::slotCount);
    list.locations.clear();
    // Room for every slot at once, so that creating them one by one copies nothing.
    list.locations.reserve(static_cast<std::size_t>(slots));
    for (unsigned i = 0; i < slots; ++i) {
        NPCLocation& location = *list[i];
        location.setX(word(0, i));
        location.setY(static_cast<short>(word(1, i) - 1));
        location.setID(static_cast<short>(word(2, i) - 1));
        location.setDirection(word(3, i));
        location.setFrame(word(4, i));
    }
    return lump;
}

Lump& operator<<(Lump& lump, NPCLocationList&) {
    return lump;
}

Lump& writePlacements(Lump& lump, NPCLocationList& list) {
    SlotArray xs{}, ys{}, ids{}, directions{}, frames{};
    for (unsigned i = 0; i < NPCLocationList::slotCount; ++i) {
        NPCLocation empty;
        const NPCLocation* location = list.at(i) ? list.at(i) : &empty;
        xs[i] = location->startX;
        ys[i] = static_cast<short>(location->startY + 1);
        ids[i] = static_cast<short>(location->getID() + 1);
        directions[i] = location->startDirection;
        frames[i] = location->startFrame;
    }
    for (const SlotArray* slots : {&xs, &ys, &ids, &directions, &frames}) {
        writeSlots(lump, *slots);
    }
    return lump;
}
