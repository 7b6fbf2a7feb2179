#include "world/npc_location_list.hpp"

#include "world/owned_list.hpp"

#include <array>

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

// The file holds rows and NPC numbers plus one, so that 0 marks an empty slot.
Lump& operator>>(Lump& lump, NPCLocationList& list) {
    SlotArray xs = readSlots(lump);
    SlotArray ys = readSlots(lump);
    SlotArray ids = readSlots(lump);
    SlotArray directions = readSlots(lump);
    SlotArray frames = readSlots(lump);
    for (unsigned i = 0; i < NPCLocationList::slotCount; ++i) {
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
