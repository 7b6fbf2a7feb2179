#pragma once

#include "io/lump.hpp"
#include "io/record_io.hpp"

#include <array>

// A 16-colour sprite palette: each entry is a master-palette index.
struct TuvoPalette {
    static constexpr int entryCount = 16;
    static constexpr int recordSize = entryCount;

    std::array<unsigned char, entryCount> entries{};

    // Entry i as 0..255; 0 for an index outside 0..15.
    int operator[](int index) const {
        return index >= 0 && index < entryCount ? entries[static_cast<std::size_t>(index)] : 0;
    }

    bool operator==(const TuvoPalette&) const = default;
};

template <class IO> void transfer(IO& io, TuvoPalette& palette) {
    io.bytes(reinterpret_cast<char*>(palette.entries.data()), TuvoPalette::entryCount);
}

Lump& operator>>(Lump& lump, TuvoPalette& palette);
Lump& operator<<(Lump& lump, const TuvoPalette& palette);
