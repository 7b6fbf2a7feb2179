#pragma once

#include "world/map.hpp"

#include <functional>

// Whether a tag condition holds now: a tag number, asking for the tag on when positive and off
// when negative. The game's tag state answers it (State::checkTag).
using TagTest = std::function<bool(int condition)>;

// What an NPC definition is to the party while the tags stand as they do.
struct NPCStanding {
    bool drawn = false;    // it is drawn on the map
    bool usable = false;   // it can be talked to or stepped on
    bool blocking = false; // it stands in the way of a step
};

// The two-condition rule. An NPC definition has two show-if conditions, each a tag condition or
// 0, which always holds. While both hold the NPC is drawn and can be used; while either holds it
// stands in the way (unless it is one that is stepped on, which never does). So while just one
// holds (also when the NPC has one condition and it fails) the NPC is an invisible wall.
NPCStanding npcStanding(const NPC& npc, const TagTest& holds);

// Whether both show-if conditions of `npc` are set and differ, so that one can hold without the
// other: by the two-condition rule the NPC is then drawn only while both hold but stands in the
// way while either does.
bool conditionsCanDiffer(const NPC& npc);

// One NPC placement of a map in play.
struct NPCPresence : NPCStanding {
    const NPCLocation* placement = nullptr;
    const NPC* npc = nullptr; // its definition; null when the placement is not present
    bool present() const { return npc != nullptr; }
};

// The definition that placement `placement` of `map` stands for, or null when it is not present:
// a number outside the slots, an empty slot, or a number without a definition on the map.
const NPC* placedNPC(const Map& map, int placement);

// Whether placement `placement` of `map` is present and, when it is, whether it is drawn, usable
// and blocking (npcStanding). Every part of the game that draws, meets or reports an NPC asks it.
NPCPresence npcPresence(const Map& map, int placement, const TagTest& holds);
