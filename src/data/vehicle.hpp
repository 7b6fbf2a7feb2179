#pragma once

#include "io/lump.hpp"

#include <array>

// A vehicle record, held whole so that it survives a read and a write unchanged.
struct Vehicle {
    static constexpr int nameField = 16;
    static constexpr int recordSize = 80;

    bool operator==(const Vehicle&) const = default;

    std::array<char, nameField> name{}; // up to 15 characters and a NUL
    short numberAfterName = 0;
    std::array<bool, 8> flags{};
    bool lastFlag = false; // bit 0 of the second flags byte; its other bits are not kept
    std::array<short, 11> numbersAfterFlags{};
    std::array<char, 38> trailingBytes{};
};

Lump& operator>>(Lump& lump, Vehicle& vehicle);
Lump& operator<<(Lump& lump, Vehicle& vehicle);
