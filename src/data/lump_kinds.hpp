#pragma once

#include <span>
#include <string>
#include <string_view>

class RPG;
class Lump;

// How a lump kind recognises a lump by its name.
enum class NameMatch {
    Whole,       // the whole name
    Suffix,      // the last three characters
    MapDigits,   // a letter and two decimal digits at the end; the digits are the map number
    MapNumbered, // a full stop and a letter at the end; the name begins with the map number
    MapNames,    // "MN", or a name ending in ".MN"
};

// The byte layout a kind's reader expects, so that tools can point out lumps of the wrong size.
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

class ArchiveWriter;
struct LumpContext;
// Reads one lump; returns how many records, maps or tilesets it filled.
using LumpHandler = int (*)(LumpContext&);
// Adds the lump `name` of this kind for the database (for a per-map kind, map `map`'s), or
// nothing when the database holds nothing of it.
using LumpCodec = void (*)(ArchiveWriter& archive, RPG& rpg, const std::string& name, int map);

// One kind of lump: how its name matches, how the loader reads it and the size of its records,
// how the inspector describes it, the record part (record_parts.hpp) that tools compare, carry
// and export it by, and where and how the archive writer writes it. The loader tries the kinds in
// table order; the first that matches a name wins. Record sizes come from the record types.
struct LumpKind {
    int number = 0; // 1..40: kinds are tried in this order
    NameMatch match = NameMatch::Whole;
    std::string_view text;  // the whole name, the ending, or the letter
    std::string_view label; // for tools, e.g. "T##", "ends DT0"
    LumpHandler handler = nullptr;
    int recordSize = 0;       // 0 when the handler works it out itself
    const char* content = ""; // what it fills, in words, e.g. "heroes"
    LumpLayout layout{};      // a Records layout of record size 0 takes `recordSize`
    std::string_view part;    // the record part it fills
    // The archive writer's place for this kind (1 first; 0 when the writer writes no lump by
    // this row, as for the second name form of a per-map kind) and its codec.
    int writeOrder = 0;
    LumpCodec write = nullptr;
};

// Whether lumps of this kind belong to one map each.
bool isPerMap(const LumpKind& kind);

// The kinds in the order they are tried.
std::span<const LumpKind> lumpKinds();
// Kind `number`, or null for a number that is no kind.
const LumpKind* lumpKind(int number);
// The kinds the archive writer writes, in its order.
std::span<const LumpKind* const> writtenKinds();
// The kind the archive writer uses for record part `part`, or null.
const LumpKind* writtenKind(std::string_view part);
// The name the archive writer gives the lump of a kind that is not per map: the whole name, or
// the prefix, a full stop and the ending ("GAME.DT0").
std::string writtenLumpName(const LumpKind& kind, const std::string& prefix);
