/*
 * Works out whether a placed NPC is there for the party: npcPresence finds the definition through
 * placedNPC, then npcStanding tests its two tags with the caller's holds.
 */
#include "world/npc_presence.hpp"

NPCStanding npcStanding(const NPC& npc, const TagTest& holds) {
    // Tag 0 means no condition, so it is met without calling holds.
    auto met = [&](int condition) { return condition == 0 || holds(condition); };
    const bool first = met(npc.getTag1());
    const bool second = met(npc.getTag2());
    NPCStanding standing;
    standing.drawn = first && second;
    standing.usable = first && second;
    // One met tag is enough to block, but drawing needs both: with tags 0 and 12 and 12 not held,
    // the NPC blocks undrawn unless it is STEP_ON.
    standing.blocking = (first || second) && npc.getActivationType() != NPC::STEP_ON;
    return standing;
}

bool conditionsCanDiffer(const NPC& npc) {
    return npc.getTag1() != 0 && npc.getTag2() != 0 && npc.getTag1() != npc.getTag2();
}

const NPC* placedNPC(const Map& map, int placement) {
    if (placement < 0 || placement >= NPCLocationList::slotCount) {
        return nullptr;
    }
    const NPCLocation* location = map.npcLocations.at(static_cast<unsigned>(placement));
    if (!location || location->getID() < 0) {
        return nullptr;
    }
    return map.getNPC(location->getID());
}

NPCPresence npcPresence(const Map& map, int placement, const TagTest& holds) {
    NPCPresence presence;
    presence.npc = placedNPC(map, placement);
    if (!presence.npc) {
        return presence;
    }
    // Not null here, since placedNPC has just found this placement.
    presence.placement = map.npcLocations.at(static_cast<unsigned>(placement));
    // Assigns the base part alone, so npc and placement set above survive.
    static_cast<NPCStanding&>(presence) = npcStanding(*presence.npc, holds);
    return presence;
}
