#pragma once

#include "io/lump.hpp"
#include "pictures/color.hpp"

#include <vector>

// The 256 colours every picture finally refers to.
struct MasterPalette {
    static constexpr int colorCount = 256;
    static constexpr int trailingBytes = 7;
    // The header, three words a colour and the trailing bytes.
    static constexpr int recordSize = Lump::bsaveHeaderBytes + 6 * colorCount + trailingBytes;

    std::vector<Color> colors;

    // The colour at `index`; black for an index outside 0..255 or past the colours held (an
    // archive without a master palette shows everything black rather than failing).
    const Color& operator[](int index) const;

    bool operator==(const MasterPalette&) const = default;
};

// Reads the BSAVE header, 256 colours (appended after any already held) and 7 trailing bytes.
Lump& operator>>(Lump& lump, MasterPalette& palette);
// Writes the header, the first 256 colours (black for any not held) and 7 padding bytes.
Lump& operator<<(Lump& lump, const MasterPalette& palette);
