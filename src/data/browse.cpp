/*
 * One list of fields drives both reading and writing, which keeps their order and widths the same.
 */
#include "data/browse.hpp"

#include "io/record_io.hpp"

template <class IO> void transfer(IO& io, Browse& browse) {
    io.vstrb(browse.firstText.data(), Browse::fieldSize);
    io.vstrb(browse.secondText.data(), Browse::fieldSize);
}

Lump& operator>>(Lump& lump, Browse& browse) {
    return readRecord(lump, browse);
}
Lump& operator<<(Lump& lump, Browse& browse) {
    return writeRecord(lump, browse);
}
