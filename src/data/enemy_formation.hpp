#pragma once

#include "io/lump.hpp"

#include <array>

// Up to eight enemies at screen positions over a battle backdrop.
struct EnemyFormation {
    static constexpr int slots = 8;
    static constexpr int recordSize = 80;

    // Enemy number of slot i, -1 for an empty slot or a slot outside 0..7.
    int getEnemy(int i) const;
    // Position of slot i; 0 outside 0..7.
    int getPosX(int i) const;
    int getPosY(int i) const;
    int getBackdrop() const { return backdrop; }

    bool operator==(const EnemyFormation&) const = default;

    std::array<short, slots> enemies{}; // enemy number + 1; 0 = empty slot
    std::array<short, slots> posX{};
    std::array<short, slots> posY{};
    std::array<short, slots> slotExtra{};
    short backdrop = 0;
    std::array<short, 3> numbersAfterBackdrop{};
    std::array<char, 8> trailingBytes{};
};

Lump& operator>>(Lump& lump, EnemyFormation& formation);
Lump& operator<<(Lump& lump, EnemyFormation& formation);
