#pragma once

#include "io/lump.hpp"

#include <cstddef>
#include <cstring>
#include <vector>

// Building raw record bytes and moving records through an in-memory Lump.
namespace record_test {

using Bytes = std::vector<unsigned char>;

// `count` bytes of a fixed, varied pattern, so that a misplaced field shows.
inline Bytes patternBytes(std::size_t count, unsigned seed = 1) {
    Bytes bytes(count);
    for (std::size_t k = 0; k < count; ++k) {
        bytes[k] = static_cast<unsigned char>((k * 37 + seed * 11 + 5) & 0xFF);
    }
    return bytes;
}

inline void put16(Bytes& bytes, std::size_t offset, int value) {
    bytes[offset] = static_cast<unsigned char>(value & 0xFF);
    bytes[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

inline int get16(const Bytes& bytes, std::size_t offset) {
    return static_cast<short>(bytes[offset] | (bytes[offset + 1] << 8));
}

// A field of n two-byte units: a 16-bit length, then the characters with zero padding.
// `storedLength` < 0 stores the text's own length.
inline void putWideText(Bytes& bytes, std::size_t offset, int n, const char* text,
                        int storedLength = -1) {
    int length = static_cast<int>(std::strlen(text));
    put16(bytes, offset, storedLength < 0 ? length : storedLength);
    for (int k = 0; k < 2 * n - 2; ++k) {
        bytes[offset + 2 + k] = 0;
    }
    for (int k = 0; k < length; ++k) {
        bytes[offset + 2 + 2 * k] = static_cast<unsigned char>(text[k]);
    }
}

// A field of n bytes: a length byte, then the characters with zero padding.
inline void putByteText(Bytes& bytes, std::size_t offset, int n, const char* text) {
    int length = static_cast<int>(std::strlen(text));
    bytes[offset] = static_cast<unsigned char>(length);
    for (int k = 1; k < n; ++k) {
        bytes[offset + k] = k <= length ? static_cast<unsigned char>(text[k - 1]) : 0;
    }
}

template <class Record> Record readOne(const Bytes& bytes, std::int64_t* consumed = nullptr) {
    Lump lump = Lump::fromBytes(bytes);
    Record record;
    lump >> record;
    if (consumed) {
        *consumed = lump.tell();
    }
    return record;
}

// Consecutive records of one lump, as many whole records as the bytes hold.
template <class Record> std::vector<Record> readAll(const Bytes& bytes, int recordSize) {
    Lump lump = Lump::fromBytes(bytes);
    std::vector<Record> records(bytes.size() / static_cast<std::size_t>(recordSize));
    for (auto& record : records) {
        lump >> record;
    }
    return records;
}

template <class Record> Bytes writeOne(Record& record) {
    Lump lump = Lump::inMemory();
    lump << record;
    return lump.bytes();
}

} // namespace record_test
