#pragma once

#include "inspection.hpp"

#include <vector>

class RPG;

// Problems of the database: every number that names another record (a map, a tileset, a
// picture, a palette, a text box, a formation, an enemy, a backdrop, a door) and names nothing.
// References that play never follows (a condition of 0, a jump of -1, a disabled door) are not
// checked.
std::vector<Problem> checkReferences(const RPG& rpg);
