#pragma once

#include "io/lump.hpp"

#include <algorithm>
#include <cstdint>

// The loop of every lump made of records: record k = 0, 1, 2 ... of `recordBytes` bytes while
// `size` bytes of the lump remain, s / n rounded up, the last one reaching into the bytes after
// the lump when s is not a multiple of n (as long as the stream's allowance for reading past a
// lump covers what it takes from there; bytes past the end of the file cost nothing, they are
// not there). It also stops when the file holds no more bytes (a size larger than the file adds
// no made-up records) and after `limit` records. `each(k)` reads record k. Returns the number of
// records read.
template <class Each>
int forEachRecord(Lump& lump, std::int64_t size, int recordBytes, std::int64_t limit, Each each) {
    int k = 0;
    for (std::int64_t remaining = size; remaining > 0 && lump.bytesLeft() > 0 && k < limit;
         remaining -= recordBytes, ++k) {
        const std::int64_t past = std::min<std::int64_t>(recordBytes, lump.bytesLeft()) - remaining;
        if (past > 0 && !lump.allowsPast(past)) {
            break;
        }
        each(k);
    }
    return k;
}

// At most the number of records forEachRecord reads, for making room for them at once: growing
// lists one record at a time copies them over and over.
inline std::int64_t recordsHeld(const Lump& lump, std::int64_t size, int recordBytes,
                                std::int64_t limit) {
    std::int64_t bytes = std::max<std::int64_t>(std::min(size, lump.bytesLeft()), 0);
    return std::min((bytes + recordBytes - 1) / recordBytes, limit);
}

// Room grows at least twofold, so that many small lumps of one kind stay linear.
template <class List> void reserveRecords(List& items, std::int64_t count) {
    if (count > static_cast<std::int64_t>(items.capacity())) {
        items.reserve(std::max(static_cast<std::size_t>(count), 2 * items.capacity()));
    }
}
