#pragma once

#include "inspection.hpp"

#include <vector>

class RPG;

// What loads but plays wrong: a party or walking NPC walled in, doors that lead back onto
// themselves or into a walled-in tile, two doors on one tile, animated tiles whose pattern never
// moves, and records that play never reaches (text boxes, formations, formation sets, NPC
// definitions, tags no one sets or tests). Numbers that name nothing are problems, not warnings,
// and are left out here.
std::vector<Problem> checkPlay(const RPG& rpg);
