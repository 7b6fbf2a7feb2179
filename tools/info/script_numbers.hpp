#pragma once

#include "inspection.hpp"

class RPG;

// The tags (2 and up) with their names, and for every map that has any, its placements that
// name an NPC and its enabled doors: the numbers rpgplay-replay's expectations take.
ScriptNumbers findScriptNumbers(const RPG& rpg);
