#pragma once

#include "io/lump.hpp"

#include <array>

// One kind of foe. Only its picture (size class, number, palette) is used; the rest is carried
// so that a written record matches the one read. Copies are full copies (battle instances).
struct Enemy {
    static constexpr int nameField = 17;
    static constexpr int flagCount = 40;
    static constexpr int recordSize = 320;

    int getPicture() const { return picture; }
    int getPalette() const { return palette; }
    int getSize() const { return size; }

    bool operator==(const Enemy&) const = default;

    std::array<char, nameField> name{}; // up to 16 characters and a NUL
    std::array<short, 5> numbersAfterName{};
    std::array<char, 62> bytesAfterNumbers{};
    short picture = 0;
    short palette = 0;
    short size = 0; // 0 small (34 x 34), 1 medium (50 x 50), 2 large (80 x 80)
    std::array<short, 18> numbersAfterSize{};
    // Flags bytes 1 to 4 (bits 0..7 each), byte 5 bits 6 and 7, byte 6 bits 0..5.
    std::array<bool, flagCount> flags{};
    std::array<char, 2> bytesAfterFlags4{};
    std::array<char, 2> bytesAfterFlags6{};
    std::array<short, 36> numbersAfterFlags{};
    std::array<char, 90> trailingBytes{};
};

Lump& operator>>(Lump& lump, Enemy& enemy);
Lump& operator<<(Lump& lump, Enemy& enemy);
