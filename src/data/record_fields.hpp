#pragma once

#include <array>
#include <cstddef>

// Layout helpers shared by the record types, on top of LumpReader / LumpWriter.

// One flags byte whose bits 0, 1, ... are booleans that live apart (named members, or one tile
// across several flag planes): they are gathered, transferred, and scattered back.
template <class IO, std::size_t N> void flagBitsAt(IO& io, const std::array<bool*, N>& flags) {
    bool bits[N];
    for (std::size_t k = 0; k < N; ++k) {
        bits[k] = *flags[k];
    }
    io.flagBits(bits, 0, static_cast<int>(N));
    for (std::size_t k = 0; k < N; ++k) {
        *flags[k] = bits[k];
    }
}
