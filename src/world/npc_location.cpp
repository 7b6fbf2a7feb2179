/*
 * Copies the start values over the current ones; id stays unchanged.
 */
#include "world/npc_location.hpp"

void NPCLocation::reset() {
    x = startX;
    y = startY;
    direction = startDirection;
    frame = startFrame;
    stepsLeft = 0;
}
