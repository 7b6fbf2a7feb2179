#pragma once

#include "io/lump.hpp"

#include <array>

// A shop record, held whole so that it survives a read and a write unchanged.
struct Shop {
    static constexpr int nameField = 16;
    static constexpr int recordSize = 40;

    bool operator==(const Shop&) const = default;

    std::array<char, nameField> name{}; // up to 15 characters and a NUL
    short numberAfterName = 0;
    std::array<bool, 8> flags{};
    std::array<short, 2> trailingNumbers{};
};

// The byte after the flags is not kept: it is written as 0.
Lump& operator>>(Lump& lump, Shop& shop);
Lump& operator<<(Lump& lump, Shop& shop);
