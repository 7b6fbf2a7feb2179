/*
 * Maps a default passability record in both directions: 160 tiles of two bytes each, then the
 * extra number, 322 bytes in all.
 */
#include "data/def_pass.hpp"

#include "data/record_fields.hpp"
#include "io/record_io.hpp"

template <class IO> void transfer(IO& io, DefPass& defPass) {
    for (int tile = 0; tile < DefPass::tiles; ++tile) {
        std::array<bool*, DefPass::planes> planes;
        for (int k = 0; k < DefPass::planes; ++k) {
            // Flags are held by plane but stored by tile, hence the gathered pointers.
            planes[k] = &defPass.flags[k][tile];
        }
        flagBitsAt(io, planes);
        io.ignored(1);
    }
    io.number(defPass.extra);
}

Lump& operator>>(Lump& lump, DefPass& defPass) {
    return readRecord(lump, defPass);
}
Lump& operator<<(Lump& lump, DefPass& defPass) {
    return writeRecord(lump, defPass);
}
