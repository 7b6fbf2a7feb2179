/*
 * One field list serves both reading and writing, so its order is the record's layout: 32 + 2 + 1
 * + 1 + 4 = 40 bytes.
 */
#include "data/shop.hpp"

#include "io/record_io.hpp"

template <class IO> void transfer(IO& io, Shop& shop) {
    io.vstri(shop.name.data(), Shop::nameField);
    io.number(shop.numberAfterName);
    io.flagBytes(shop.flags.data(), 1);
    io.ignored(1);
    io.numbers(shop.trailingNumbers);
}

Lump& operator>>(Lump& lump, Shop& shop) {
    return readRecord(lump, shop);
}
Lump& operator<<(Lump& lump, Shop& shop) {
    return writeRecord(lump, shop);
}
