#pragma once

#include "io/lump.hpp"

#include <cstddef>
#include <initializer_list>
#include <vector>

// Little builders for the byte layouts the world readers take.
using Bytes = std::vector<unsigned char>;

inline void appendShort(Bytes& bytes, int value) {
    auto v = static_cast<unsigned short>(value);
    bytes.push_back(static_cast<unsigned char>(v & 0xFF));
    bytes.push_back(static_cast<unsigned char>(v >> 8));
}

inline Bytes shorts(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values) {
        appendShort(bytes, v);
    }
    return bytes;
}

inline void appendBSAVE(Bytes& bytes, int length) {
    bytes.insert(bytes.end(), {0xFD, 0x99, 0x99, 0x00, 0x00});
    appendShort(bytes, length);
}

// A layer lump head: BSAVE header, width, height; the caller appends the cells.
inline Bytes layerHead(int width, int height) {
    Bytes bytes;
    appendBSAVE(bytes, width * height);
    appendShort(bytes, width);
    appendShort(bytes, height);
    return bytes;
}

// What a record writer produces for `record`.
template <class Record> Bytes written(Record& record) {
    Lump lump = Lump::inMemory();
    lump << record;
    return lump.bytes();
}
