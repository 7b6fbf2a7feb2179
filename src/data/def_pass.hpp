#pragma once

#include "io/lump.hpp"

#include <array>

// Default passability of the 160 tiles of a tileset: eight flag planes and one number.
struct DefPass {
    static constexpr int tiles = 160;
    static constexpr int planes = 8;
    static constexpr int recordSize = 2 * tiles + 2;

    std::array<std::array<bool, tiles>, planes> flags{}; // flags[plane][tile]
    short extra = 0;

    bool operator==(const DefPass&) const = default;
};

Lump& operator>>(Lump& lump, DefPass& defPass);
Lump& operator<<(Lump& lump, DefPass& defPass);
