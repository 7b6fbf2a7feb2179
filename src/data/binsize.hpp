#pragma once

#include "io/lump.hpp"

#include <vector>

// The table of record sizes: entry b is the size in bytes of one record of data kind b.
class Binsize {
  public:
    // Each entry of the table is one word.
    static constexpr int entryBytes = 2;

    // Bin numbers; any other number may be passed as Binsize::Bin(n).
    enum Bin : int {
        MAP_DATA = 4,
    };

    Binsize() = default;
    // A table of lumpSize / 2 zero entries; a negative size gives an empty table.
    explicit Binsize(short lumpSize);

    // Entry `bin` when the table has it, else the default size of that bin (-1 for none).
    int getBinSize(Bin bin) const;

    bool operator==(const Binsize&) const = default;

    std::vector<short> sizes;
};

// Reads one number into each existing entry; the table's length does not change.
Lump& operator>>(Lump& lump, Binsize& binsize);
Lump& operator<<(Lump& lump, Binsize& binsize);
