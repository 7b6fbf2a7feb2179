#pragma once

#include "io/lump.hpp"

#include <array>

// An item record, held whole so that it survives a read and a write unchanged.
struct Item {
    static constexpr int nameField = 9;
    static constexpr int descriptionField = 36;
    static constexpr int flagBytes = 11;
    static constexpr int recordSize = 200;

    bool operator==(const Item&) const = default;

    std::array<char, nameField> name{};               // up to 8 characters and a NUL
    std::array<char, descriptionField> description{}; // up to 35 characters and a NUL
    std::array<short, 20> numbersAfterText{};
    std::array<bool, 8 * flagBytes> flags{}; // flags bytes 1 to 11, bit 0 first
    std::array<char, 3> bytesAfterFlags{};
    std::array<short, 6> numbersAfterFlags{};
    std::array<char, 44> trailingBytes{};
};

Lump& operator>>(Lump& lump, Item& item);
Lump& operator<<(Lump& lump, Item& item);
