/*
 * Delegates both directions to the shared record helpers.
 */
#include "pictures/tuvo_palette.hpp"

Lump& operator>>(Lump& lump, TuvoPalette& palette) {
    return readRecord(lump, palette);
}

Lump& operator<<(Lump& lump, const TuvoPalette& palette) {
    // A writable copy, since `transfer` takes a non-const palette.
    TuvoPalette copy = palette;
    return writeRecord(lump, copy);
}
