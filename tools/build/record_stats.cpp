/*
 * Maps the separate number arrays of a record to one flat list and back, and reads that list and
 * the flags from source lines. statsOf() and setStats() have to name the same arrays in the same
 * order, or numbers would change places between writing and reading. readOptionalStats() hands
 * each record type to one shared loop, which picks the matching overloads by type.
 */
#include "record_stats.hpp"

#include "keyword_table.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The comma fold appends the arrays from left to right, so argument order is list order.
template <class... Arrays> std::vector<short> joined(const Arrays&... arrays) {
    std::vector<short> out;
    (out.insert(out.end(), arrays.begin(), arrays.end()), ...);
    return out;
}

// `k` runs on from one array to the next: 5 7 spread over arrays of one and three numbers gives 5,
// then 7 0 0. Values beyond the last array are ignored.
template <class... Arrays> void spread(std::span<const short> values, Arrays&... arrays) {
    std::size_t k = 0;
    auto fill = [&](auto& array) {
        for (auto& n : array) {
            n = k < values.size() ? values[k] : 0;
            ++k;
        }
    };
    (fill(arrays), ...);
}

template <class Record> void readFlagsLine(const SourceLine& line, Record& record) {
    auto flags = flagsOf(record);
    checkWordCount(line, "flags N...", 2, anyCount, nullptr);
    // Cleared first, so the line gives the whole set: after "flags 0 3" just those two are true,
    // whatever the record held before.
    std::fill(flags.begin(), flags.end(), false);
    for (std::size_t i = 1; i < line.words.size(); ++i) {
        // number() throws outside 0 to size - 1, which keeps the index within the flags.
        flags[static_cast<std::size_t>(line.number(i, 0, static_cast<int>(flags.size()) - 1))] =
            true;
    }
}

// The record's "stats" and "flags" lines, each at most once, in either order.
template <class Record>
void readStats(SourceCursor& cursor, Record& record, const std::string& what) {
    KeywordsGiven given;
    while (cursor.skipBlank()) {
        const SourceLine& next = cursor.peek();
        if (next.word(0) == "stats") {
            given.note("stats", next.place);
            readStatsLine(cursor.take(), record, what);
        } else if (next.word(0) == "flags") {
            given.note("flags", next.place);
            readFlagsLine(cursor.take(), record);
        } else {
            // The line is only peeked at, so it stays in the cursor for the caller.
            return;
        }
    }
}

} // namespace

template <class Record>
void readStatsLine(const SourceLine& line, Record& record, const std::string& what) {
    // The limit comes from the record's own arrays and follows their sizes; one more word is
    // allowed for "stats" itself.
    const std::size_t count = statsOf(record).size();
    const std::string tooMany = what + " has " + std::to_string(count) + " stats";
    checkWordCount(line, "stats N...", 2, count + 1, tooMany.c_str());
    std::vector<short> stats;
    for (std::size_t i = 1; i < line.words.size(); ++i) {
        // The range check makes the narrowing cast lossless.
        stats.push_back(static_cast<short>(line.number(i, INT16_MIN, INT16_MAX)));
    }
    setStats(record, stats);
}
// The template's body is in this file, so other files can link to the Hero version only through
// this instantiation.
template void readStatsLine(const SourceLine&, Hero&, const std::string&);

std::vector<short> statsOf(const Hero& hero) {
    return joined(hero.numbersBeforeSprite, hero.numbersAfterPalette, hero.numbersAfterSpells);
}

std::vector<short> statsOf(const Enemy& enemy) {
    return joined(enemy.numbersAfterName, enemy.numbersAfterSize, enemy.numbersAfterFlags);
}

std::vector<short> statsOf(const Item& item) {
    return joined(item.numbersAfterText, item.numbersAfterFlags);
}

std::vector<short> statsOf(const Shop& shop) {
    // The single number is wrapped in an array so that joined() can treat it like the rest.
    return joined(std::array<short, 1>{shop.numberAfterName}, shop.trailingNumbers);
}

void setStats(Hero& hero, std::span<const short> stats) {
    spread(stats, hero.numbersBeforeSprite, hero.numbersAfterPalette, hero.numbersAfterSpells);
}

void setStats(Enemy& enemy, std::span<const short> stats) {
    spread(stats, enemy.numbersAfterName, enemy.numbersAfterSize, enemy.numbersAfterFlags);
}

void setStats(Item& item, std::span<const short> stats) {
    spread(stats, item.numbersAfterText, item.numbersAfterFlags);
}

void setStats(Shop& shop, std::span<const short> stats) {
    // spread() fills arrays, so the first value passes through this one before it reaches the
    // plain field.
    std::array<short, 1> first{};
    spread(stats, first, shop.trailingNumbers);
    shop.numberAfterName = first[0];
}

void readOptionalStats(SourceCursor& cursor, Shop& shop, const std::string& what) {
    readStats(cursor, shop, what);
}

void readOptionalStats(SourceCursor& cursor, Enemy& enemy, const std::string& what) {
    readStats(cursor, enemy, what);
}

void readOptionalStats(SourceCursor& cursor, Item& item, const std::string& what) {
    readStats(cursor, item, what);
}
