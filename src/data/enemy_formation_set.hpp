#pragma once

#include "io/lump.hpp"

#include <array>

// The formations that random battles on one kind of tile are drawn from, and how often.
struct EnemyFormationSet {
    static constexpr int entries = 20;
    static constexpr int recordSize = 50;

    int getBattleFrequency() const { return battleFrequency; }
    // A formation number drawn with rand() from the non-empty entries; 0 when all are empty.
    int getRandomBattleFormation() const;

    bool operator==(const EnemyFormationSet&) const = default;

    short battleFrequency = 0;
    std::array<short, entries> formations{}; // formation number + 1; 0 or below = empty
    std::array<char, 8> trailingBytes{};
};

Lump& operator>>(Lump& lump, EnemyFormationSet& set);
Lump& operator<<(Lump& lump, EnemyFormationSet& set);
