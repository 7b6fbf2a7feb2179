#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class RPG;

// Every part of a game database as byte images: each record, picture, map part or table comes
// out as the bytes its writer produces and goes back in through its reader. Tools that compare
// databases, carry fields the game sources do not express, or rebuild a record from bytes all
// walk these parts instead of knowing each record type.
struct RecordPart {
    using Bytes = std::vector<unsigned char>;

    std::string_view name; // stable word used in sources and messages, e.g. "hero", "tilemap"
    bool perMap;           // one list (or one record) per map, addressed by the map number
    // Records held (for a per-map part, in map `map`); optional records count 0 or 1.
    std::size_t (*count)(const RPG& rpg, int map);
    // Makes the list hold `n` records: new ones are read from an all-zero image, so their
    // fields are defined. Parts that always hold one record ignore it.
    void (*resize)(RPG& rpg, int map, std::size_t n);
    // The record's bytes as its writer produces them.
    Bytes (*encode)(RPG& rpg, int map, std::size_t index);
    // Replaces the record with what its reader makes of `bytes`.
    void (*decode)(RPG& rpg, int map, std::size_t index, std::span<const unsigned char> bytes);
    // Bytes an all-zero new record has; 0 when a record has no fixed size.
    int imageSize;
    // True when the record must always be given whole (it depends on how the sources are built,
    // such as the archive name record, which names the output file).
    bool whole = false;
    // False for a part held once (in the database or in each map): it takes no record number.
    bool indexed = true;
    // For a record whose image is its own bytes rearranged one for one (a backdrop's pixels in
    // planes), those bytes as the database holds them: equal exactly when the images are, so a
    // print takes them without encoding. Null for the other parts.
    std::span<const unsigned char> (*contents)(RPG& rpg, int map, std::size_t index) = nullptr;
};

// Every part, maps first (the per-map parts need their map), then the global ones.
std::span<const RecordPart> recordParts();
// The part of this name, or null.
const RecordPart* findRecordPart(std::string_view name);

// The first difference between two databases, such as "hero 3 differs at byte 40", or empty
// when every part of the two holds the same bytes (and so every getter answers the same).
std::string firstDifference(RPG& a, RPG& b);

// A fingerprint of every part of a database, a hash for each part (of each map), so that two
// databases can be compared with one of them loaded at a time. Databases whose prints are equal
// hold the same bytes (but for a hash collision); those whose prints differ may still be equal
// (a map one of them describes empty): firstDifference says.
std::vector<std::uint64_t> databasePrint(RPG& rpg);
