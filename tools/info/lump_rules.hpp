#pragma once

#include "data/load_report.hpp"

#include <string>

// What the inspector knows about each of the loader's dispatch rules: what the lumps it takes
// hold, in words, and the byte layout its handler expects, so that lumps of the wrong size can
// be pointed out.
struct LumpLayout {
    enum class Kind {
        Free,      // no fixed size (text, tilemaps and layers)
        Single,    // one record of `recordSize` bytes, header included
        Records,   // back-to-back records of `recordSize` bytes after `headerSize` header bytes
        MapHeaders // records whose size comes from the archive's record-size table
    };
    Kind kind = Kind::Free;
    int headerSize = 0;
    int recordSize = 0;
};

// What rule 1..40 fills, such as "heroes"; "unknown" for 0 or any other number.
const char* ruleContent(int rule);
LumpLayout ruleLayout(int rule);

// The part of the database a lump fills, such as "heroes" or "tilemap of map 3": lumps with the
// same target fill the same data, so a later one replaces, re-reads or extends what an earlier
// one gave. Empty for a lump that no rule took.
std::string lumpTarget(const LumpReport& lump);
