/*
 * Looks up record sizes in a table, with built-in defaults for a few bins past its end; one
 * transfer serves both reading and writing.
 */
#include "data/binsize.hpp"

#include "io/record_io.hpp"

// An odd size drops its last byte: 5 gives two entries.
Binsize::Binsize(short lumpSize) : sizes(lumpSize > 0 ? lumpSize / 2 : 0, 0) {}

int Binsize::getBinSize(Bin bin) const {
    // Compared as unsigned, so a negative bin number is simply not in the table.
    auto index = static_cast<unsigned>(bin);
    if (index < sizes.size()) {
        return sizes[index];
    }
    switch (index) {
    case 1:
        return 64;
    case 4:
        return 40;
    default:
        return -1;
    }
}

template <class IO> void transfer(IO& io, Binsize& binsize) {
    io.numbers(binsize.sizes.data(), static_cast<int>(binsize.sizes.size()));
}

Lump& operator>>(Lump& lump, Binsize& binsize) {
    return readRecord(lump, binsize);
}
Lump& operator<<(Lump& lump, Binsize& binsize) {
    return writeRecord(lump, binsize);
}
