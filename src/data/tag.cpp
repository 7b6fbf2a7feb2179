/*
 * Reads and writes a tag's name through one shared transfer, keeping both directions alike.
 */
#include "data/tag.hpp"

#include "io/record_io.hpp"

template <class IO> void transfer(IO& io, Tag& tag) {
    io.vstri(tag.name.data(), Tag::nameField);
}

Lump& operator>>(Lump& lump, Tag& tag) {
    return readRecord(lump, tag);
}
Lump& operator<<(Lump& lump, Tag& tag) {
    return writeRecord(lump, tag);
}
