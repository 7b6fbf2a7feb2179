#pragma once

#include "io/lump.hpp"

#include <array>

// One of a hero's four spell lists: a name and 24 slots of two numbers. The name is stored in
// the hero record apart from the slots, so the list's own reader and writer handle the slots.
struct SpellList {
    static constexpr int slots = 24;
    static constexpr int nameField = 11;
    static constexpr int recordSize = 4 * slots;

    char* getName() { return name.data(); }
    const char* getName() const { return name.data(); }

    bool operator==(const SpellList&) const = default;

    std::array<char, nameField> name{}; // up to 10 characters and a NUL
    std::array<short, slots> slotFirst{};
    std::array<short, slots> slotSecond{};
};

Lump& operator>>(Lump& lump, SpellList& list);
Lump& operator<<(Lump& lump, SpellList& list);

// A playable character. Only the walkabout sprite and palette are used; every other field is
// carried so that a written record matches the one read.
struct Hero {
    static constexpr int nameField = 17;
    static constexpr int spellLists = 4;
    static constexpr int recordSize = 636;

    int getWalkaboutSprite() const { return walkaboutSprite; }
    int getWalkaboutPalette() const { return walkaboutPalette; }

    bool operator==(const Hero&) const = default;

    std::array<char, nameField> name{}; // up to 16 characters and a NUL
    std::array<short, 2> numbersBeforeSprite{};
    short walkaboutSprite = 0;
    short walkaboutPalette = 0;
    std::array<short, 26> numbersAfterPalette{};
    std::array<SpellList, spellLists> spells{};
    std::array<short, 4> numbersAfterSpells{};
    std::array<char, 62> trailingBytes{};
};

Lump& operator>>(Lump& lump, Hero& hero);
Lump& operator<<(Lump& lump, Hero& hero);
