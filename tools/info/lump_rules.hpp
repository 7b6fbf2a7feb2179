#pragma once

#include "data/load_report.hpp"
#include "data/lump_kinds.hpp"

#include <string>

// What the inspector knows about each of the loader's dispatch rules comes from the table of
// lump kinds: what the lumps a rule takes hold, in words, and the byte layout its handler
// expects, so that lumps of the wrong size can be pointed out.

// What rule 1..40 fills, such as "heroes"; "unknown" for 0 or any other number.
const char* ruleContent(int rule);
LumpLayout ruleLayout(int rule);

// The part of the database a lump fills, such as "heroes" or "tilemap of map 3": lumps with the
// same target fill the same data, so a later one replaces, re-reads or extends what an earlier
// one gave. Empty for a lump that no rule took.
std::string lumpTarget(const LumpReport& lump);
