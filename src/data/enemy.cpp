/*
 * Reads and writes an enemy record through one shared field list, so the order of calls in
 * transfer is the record's layout in both directions.
 */
#include "data/enemy.hpp"

#include "io/record_io.hpp"

template <class IO> void transfer(IO& io, Enemy& enemy) {
    io.fstri(enemy.name.data(), Enemy::nameField);
    io.numbers(enemy.numbersAfterName);
    io.bytes(enemy.bytesAfterNumbers);
    io.number(enemy.picture);
    io.number(enemy.palette);
    io.number(enemy.size);
    io.numbers(enemy.numbersAfterSize);
    bool* flags = enemy.flags.data();
    io.flagBytes(flags, 4);
    io.bytes(enemy.bytesAfterFlags4);
    // Bits 6 and 7 go with flags 32 and 33, bits 0 to 5 of the next byte with flags 34 to 39.
    io.flagBits(flags + 32, 6, 2);
    io.flagBits(flags + 34, 0, 6);
    io.bytes(enemy.bytesAfterFlags6);
    io.numbers(enemy.numbersAfterFlags);
    io.bytes(enemy.trailingBytes);
}

Lump& operator>>(Lump& lump, Enemy& enemy) {
    return readRecord(lump, enemy);
}
Lump& operator<<(Lump& lump, Enemy& enemy) {
    return writeRecord(lump, enemy);
}
