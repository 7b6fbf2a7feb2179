/*
 * Reads and writes the palette as one fixed-size record and guards lookups, which the writer also
 * relies on.
 */
#include "pictures/master_palette.hpp"

namespace {
// The BSAVE length the writer records: the colours and the trailing bytes after the header.
constexpr short storedLength = MasterPalette::recordSize - Lump::bsaveHeaderBytes;
constexpr int trailingBytes = MasterPalette::trailingBytes;
} // namespace

const Color& MasterPalette::operator[](int index) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const Color black;
    if (index < 0 || index >= colorCount || static_cast<std::size_t>(index) >= colors.size()) {
        return black;
    }
    return colors[static_cast<std::size_t>(index)];
}

Lump& operator>>(Lump& lump, MasterPalette& palette) {
    lump.readBSAVE();
    palette.colors.reserve(palette.colors.size() + MasterPalette::colorCount);
    for (int i = 0; i < MasterPalette::colorCount; ++i) {
        Color color;
        lump >> color;
        palette.colors.push_back(color);
    }
    // Consumed so that the lump ends up past the whole record; the values are dropped.
    char trailing[trailingBytes];
    lump.readBuffer(trailing, trailingBytes);
    return lump;
}

Lump& operator<<(Lump& lump, const MasterPalette& palette) {
    // 6 * 256 + 7 = 1543, without the header's own bytes.
    lump.writeBSAVE(storedLength);
    for (int i = 0; i < MasterPalette::colorCount; ++i) {
        // The guarded lookup keeps the record full-sized when fewer than 256 colours are held.
        lump << palette[i];
    }
    const char padding[trailingBytes] = {};
    lump.writeBuffer(padding, trailingBytes);
    return lump;
}
