#pragma once

#include "data/enemy.hpp"
#include "data/hero.hpp"
#include "data/item.hpp"
#include "data/shop.hpp"
#include "source_text.hpp"

#include <span>
#include <string>
#include <vector>

// The numbers of a hero, an enemy, an item or a shop that the game keeps without reading them
// (their stats and figures), in record order, as the line "stats N..." after the record's own line
// gives them. Numbers left out are 0; the exporter leaves out the zeros at the end.
std::vector<short> statsOf(const Hero& hero);
std::vector<short> statsOf(const Enemy& enemy);
std::vector<short> statsOf(const Item& item);
std::vector<short> statsOf(const Shop& shop);
void setStats(Hero& hero, std::span<const short> stats);
void setStats(Enemy& enemy, std::span<const short> stats);
void setStats(Item& item, std::span<const short> stats);
void setStats(Shop& shop, std::span<const short> stats);

// The flags an enemy, an item or a shop keeps without the game reading them, by number, as the
// line "flags N..." names the ones that are set.
inline std::span<bool> flagsOf(Enemy& enemy) {
    return enemy.flags;
}
inline std::span<bool> flagsOf(Item& item) {
    return item.flags;
}
inline std::span<bool> flagsOf(Shop& shop) {
    return shop.flags;
}
inline std::span<const bool> flagsOf(const Enemy& enemy) {
    return enemy.flags;
}
inline std::span<const bool> flagsOf(const Item& item) {
    return item.flags;
}
inline std::span<const bool> flagsOf(const Shop& shop) {
    return shop.flags;
}

// After a record's line: its "stats" and "flags" lines, when the block holds them; `what` names
// the record in messages ("enemy 'Slime'").
void readOptionalStats(SourceCursor& cursor, Enemy& enemy, const std::string& what);
void readOptionalStats(SourceCursor& cursor, Item& item, const std::string& what);
void readOptionalStats(SourceCursor& cursor, Shop& shop, const std::string& what);

// A "stats" line read into `record`.
template <class Record>
void readStatsLine(const SourceLine& line, Record& record, const std::string& what);

// "flags N..." for a record, or empty when no flag is set.
template <class Record> std::string flagsLine(const Record& record) {
    std::string out;
    auto flags = flagsOf(record);
    for (std::size_t k = 0; k < flags.size(); ++k) {
        if (flags[k]) {
            out += " " + std::to_string(k);
        }
    }
    return out.empty() ? out : "flags" + out;
}

// "stats N..." for a record, or empty when all its numbers are 0.
template <class Record> std::string statsLine(const Record& record) {
    std::vector<short> stats = statsOf(record);
    while (!stats.empty() && stats.back() == 0) {
        stats.pop_back();
    }
    if (stats.empty()) {
        return {};
    }
    std::string out = "stats";
    for (short n : stats) {
        out += " " + std::to_string(n);
    }
    return out;
}
