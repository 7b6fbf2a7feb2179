/*
 * A single ordered list of fields serves both reading and writing, so the two directions stay in
 * step; the order of the calls is the byte order of the record.
 */
#include "data/item.hpp"

#include "io/record_io.hpp"

template <class IO> void transfer(IO& io, Item& item) {
    io.vstri(item.name.data(), Item::nameField);
    io.vstri(item.description.data(), Item::descriptionField);
    io.numbers(item.numbersAfterText);
    io.flagBytes(item.flags.data(), Item::flagBytes);
    io.bytes(item.bytesAfterFlags);
    io.numbers(item.numbersAfterFlags);
    io.bytes(item.trailingBytes);
}

Lump& operator>>(Lump& lump, Item& item) {
    return readRecord(lump, item);
}
Lump& operator<<(Lump& lump, Item& item) {
    return writeRecord(lump, item);
}
