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

// The file holds rows and NPC numbers plus one, so that 0 marks an empty slot. Only the slots
// whose bytes the lump backs are kept (usually all 300; a slot not kept reads as empty).
Lump& operator>>(Lump& lump, NPCLocationList& list) {
    constexpr auto arrayBytes = static_cast<std::int64_t>(sizeof(SlotArray));
    const std::int64_t backed = lump.bytesBacked();
    SlotArray xs = readSlots(lump);
    SlotArray ys = readSlots(lump);
    SlotArray ids = readSlots(lump);
    SlotArray directions = readSlots(lump);
    SlotArray frames = readSlots(lump);
    // Slot i is backed when its word of the last array is: 4 arrays and i + 1 words.
    const std::int64_t slotsBacked =
        std::clamp<std::int64_t>((backed - 4 * arrayBytes) / 2, 0, NPCLocationList::slotCount);
    list.locations.clear();
    // Room for every slot at once, so that creating them one by one copies nothing.
    list.locations.reserve(static_cast<std::size_t>(slotsBacked));
    for (unsigned i = 0; i < slotsBacked; ++i) {
        NPCLocation& location = *list[i];
        location.setX(xs[i]);
        location.setY(static_cast<short>(ys[i] - 1));
        location.setID(static_cast<short>(ids[i] - 1));
        location.setDirection(directions[i]);
        location.setFrame(frames[i]);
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
