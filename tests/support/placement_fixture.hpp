#pragma once

#include "world/map.hpp"

// Puts NPC definition `npc` in placement slot `slot` of `map`, on tile (x, y), facing
// `direction`, walk frame 0.
inline NPCLocation& place(Map& map, unsigned slot, short npc, short x, short y,
                          short direction = 2) {
    NPCLocation& location = *map.npcLocations[slot];
    location.setID(npc);
    location.setX(x);
    location.setY(y);
    location.setDirection(direction);
    location.setFrame(0);
    return location;
}
