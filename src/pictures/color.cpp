/*
 * Reads and writes a Color through its one field list.
 */
#include "pictures/color.hpp"

Lump& operator>>(Lump& lump, Color& color) {
    return readRecord(lump, color);
}

Lump& operator<<(Lump& lump, const Color& color) {
    // transfer() cannot bind a const Color.
    Color copy = color;
    return writeRecord(lump, copy);
}
