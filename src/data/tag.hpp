#pragma once

#include "io/lump.hpp"

#include <array>

// The name of one tag (a boolean game flag).
struct Tag {
    static constexpr int nameField = 21;
    static constexpr int recordSize = 2 * nameField;

    const char* getName() const { return name.data(); }

    bool operator==(const Tag&) const = default;

    std::array<char, nameField> name{}; // up to 20 characters and a NUL
};

Lump& operator>>(Lump& lump, Tag& tag);
Lump& operator<<(Lump& lump, Tag& tag);
