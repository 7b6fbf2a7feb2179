#pragma once

#include "io/lump.hpp"

#include <array>

// The browse text: two short texts of 38 characters at most.
struct Browse {
    static constexpr int fieldSize = 40;
    static constexpr int recordSize = 2 * fieldSize;

    std::array<char, fieldSize - 1> firstText{};
    std::array<char, fieldSize - 1> secondText{};

    bool operator==(const Browse&) const = default;
};

Lump& operator>>(Lump& lump, Browse& browse);
Lump& operator<<(Lump& lump, Browse& browse);
