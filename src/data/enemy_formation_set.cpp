/*
 * Draws a random formation from a set's entries, and reads and writes the set's record through one
 * field list.
 */
#include "data/enemy_formation_set.hpp"

#include "io/record_io.hpp"

#include <algorithm>
#include <cstdlib>

int EnemyFormationSet::getRandomBattleFormation() const {
    auto filled = [](short entry) { return entry > 0; };
    // Without this exit the loop below would never end on a set with no filled entry.
    if (std::none_of(formations.begin(), formations.end(), filled)) {
        return 0;
    }
    // Draw entries until a filled one comes up: a formation in several entries is likelier.
    while (true) {
        // With only 3, 3 and 7 filled, formation 2 comes up about twice as often as formation 6.
        short entry = formations[std::rand() % entries];
        if (filled(entry)) {
            return static_cast<short>(entry - 1);
        }
    }
}

template <class IO> void transfer(IO& io, EnemyFormationSet& set) {
    io.number(set.battleFrequency);
    io.numbers(set.formations);
    io.bytes(set.trailingBytes);
}

Lump& operator>>(Lump& lump, EnemyFormationSet& set) {
    return readRecord(lump, set);
}
Lump& operator<<(Lump& lump, EnemyFormationSet& set) {
    return writeRecord(lump, set);
}
