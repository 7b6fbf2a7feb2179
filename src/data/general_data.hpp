#pragma once

#include "io/lump.hpp"
#include "io/record_io.hpp"

#include <array>

// The game-wide settings of the general data lump. The player uses the title backdrop, the start
// map and the start tile; the rest is held as read so that the whole record survives a rewrite.
struct GeneralData {
    short word0 = 0;
    short titleBackdrop = 0;
    std::array<short, 5> words2to6{};
    std::array<char, 18> bytes7to15{};
    std::array<char, 20> bytes16to25{};
    std::array<short, 39> words26to64{};
    std::array<char, 60> bytes65to94{};
    std::array<short, 6> words95to100{};
    // Bits 0..7 of the first flags byte, then bits 0..6 of the second.
    std::array<bool, 15> flags{};
    short startX = 0;
    short startY = 0;
    short startMap = 0;
    short word105 = 0;
    std::array<char, 130> bytes106to170{};
    short word171 = 0;
    std::array<char, 656> bytes172to499{};

    bool operator==(const GeneralData&) const = default;
};

// Bytes the general data record occupies: the BSAVE header and 500 words.
inline constexpr int generalDataBytes = 1007;

template <class IO> void transfer(IO& io, GeneralData& g) {
    if constexpr (IO::reading) {
        io.lump.readBSAVE();
    } else {
        io.lump.writeBSAVE(generalDataBytes - Lump::bsaveHeaderBytes);
    }
    io.number(g.word0);
    io.number(g.titleBackdrop);
    io.numbers(g.words2to6);
    io.bytes(g.bytes7to15);
    io.bytes(g.bytes16to25);
    io.numbers(g.words26to64);
    io.bytes(g.bytes65to94);
    io.numbers(g.words95to100);
    io.flagBits(g.flags.data(), 0, 8);
    io.flagBits(g.flags.data() + 8, 0, 7);
    io.number(g.startX);
    io.number(g.startY);
    io.number(g.startMap);
    io.number(g.word105);
    io.bytes(g.bytes106to170);
    io.number(g.word171);
    io.bytes(g.bytes172to499);
}

// Reads exactly generalDataBytes bytes.
Lump& operator>>(Lump& lump, GeneralData& general);
// Writes the same 1007 bytes; bit 7 of the second flags byte is written as 0.
Lump& operator<<(Lump& lump, GeneralData& general);
