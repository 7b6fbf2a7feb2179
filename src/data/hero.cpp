/*
 * Reads and writes hero records, and spell lists on their own, through templates that serve both
 * directions, so their call order is the layout.
 */
#include "data/hero.hpp"

#include "io/record_io.hpp"

// Moves the 96 bytes of slots, two numbers per slot, and leaves the list's name untouched.
template <class IO> void transfer(IO& io, SpellList& list) {
    for (int i = 0; i < SpellList::slots; ++i) {
        io.number(list.slotFirst[i]);
        io.number(list.slotSecond[i]);
    }
}

template <class IO> void transfer(IO& io, Hero& hero) {
    io.vstri(hero.name.data(), Hero::nameField);
    io.numbers(hero.numbersBeforeSprite);
    io.number(hero.walkaboutSprite);
    io.number(hero.walkaboutPalette);
    io.numbers(hero.numbersAfterPalette);
    // Uses the SpellList overload above; four lists of 96 bytes take 384 of the record's 636.
    for (auto& list : hero.spells) {
        transfer(io, list);
    }
    io.numbers(hero.numbersAfterSpells);
    // The list names follow all four lists' slots.
    for (auto& list : hero.spells) {
        io.vstri(list.getName(), SpellList::nameField);
    }
    io.bytes(hero.trailingBytes);
}

Lump& operator>>(Lump& lump, SpellList& list) {
    return readRecord(lump, list);
}
Lump& operator<<(Lump& lump, SpellList& list) {
    return writeRecord(lump, list);
}
Lump& operator>>(Lump& lump, Hero& hero) {
    return readRecord(lump, hero);
}
Lump& operator<<(Lump& lump, Hero& hero) {
    return writeRecord(lump, hero);
}
