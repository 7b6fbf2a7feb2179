#pragma once

#include "inspection.hpp"
#include "io/lump.hpp"

#include <span>
#include <string>

// Loads the archive that `lump` (open for reading) holds with the player's own loader and
// gathers the lump listing, the summaries and every problem found. `archive` names it in the
// reports.
Inspection inspectArchive(Lump& lump, std::string archive);
Inspection inspectBytes(std::span<const unsigned char> bytes, std::string archive);
