#pragma once

#include "io/lump.hpp"

#include <array>

// The archive-name record: two text lines.
struct Archinym {
    static constexpr int lineCapacity = 79;

    std::array<char, lineCapacity + 1> firstLine{};
    std::array<char, lineCapacity + 1> secondLine{};

    bool operator==(const Archinym&) const = default;
};

Lump& operator>>(Lump& lump, Archinym& archinym);
// Each line is ended by a line feed alone, which the reader gives back unchanged.
Lump& operator<<(Lump& lump, Archinym& archinym);
