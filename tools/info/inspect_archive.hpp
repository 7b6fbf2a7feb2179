#pragma once

#include "data/load_report.hpp"
#include "inspection.hpp"
#include "io/lump.hpp"

#include <span>
#include <string>

class RPG;

// Loads the archive that `lump` (open for reading) holds with the player's own loader and
// gathers the lump listing, the summaries and every problem found. `archive` names it in the
// reports.
Inspection inspectArchive(Lump& lump, std::string archive);
// The same into `rpg`, the database loaded, with every lump also reported to `also` (when not
// null): a tool that walks the lumps itself needs no second load.
Inspection inspectArchive(Lump& lump, std::string archive, RPG& rpg, LoadObserver* also);
// Finds again what the inspector says of the database alone (its references, what will play
// wrong, the summaries and the script numbers), now of `rpg`; what it found in the lumps stays.
void inspectDatabase(const RPG& rpg, Inspection& inspection);
Inspection inspectBytes(std::span<const unsigned char> bytes, std::string archive);
