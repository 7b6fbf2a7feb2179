#pragma once

#include "io/lump.hpp"

#include <array>
#include <cstddef>

// One description of a record's layout serves both directions: a record type writes
//
//     template <class IO> void transfer(IO& io, Vehicle& v) { io.vstrbb(v.name, 16); ... }
//
// and its reader and writer run that function with a LumpReader or a LumpWriter. The two sides
// cannot drift apart because there is only one list of fields.

class LumpReader {
  public:
    static constexpr bool reading = true;
    explicit LumpReader(Lump& lump) : lump(lump) {}

    void number(short& value) { lump >> value; }
    void number32(int& value) { lump >> value; }
    template <std::size_t N> void numbers(std::array<short, N>& values) {
        for (auto& v : values) {
            lump >> v;
        }
    }
    void numbers(short* values, int count) {
        for (int i = 0; i < count; ++i) {
            lump >> values[i];
        }
    }
    void bytes(char* buffer, int count) { lump.readBuffer(buffer, count); }
    template <std::size_t N> void bytes(std::array<char, N>& buffer) {
        lump.readBuffer(buffer.data(), static_cast<int>(N));
    }
    // One byte whose bits first .. first + count - 1 become values[0 .. count - 1]. The byte
    // starts as the flags stand, so a read that delivers nothing leaves them as they were.
    void flagBits(bool* values, int first, int count) {
        char byte = 0;
        for (int k = 0; k < count; ++k) {
            byte = static_cast<char>(byte | (values[k] ? 1 : 0) << (first + k));
        }
        lump.readBuffer(&byte, 1);
        for (int k = 0; k < count; ++k) {
            values[k] = (static_cast<unsigned char>(byte) >> (first + k)) & 1;
        }
    }
    // `count` whole bytes of eight flags each, bit 0 first.
    void flagBytes(bool* values, int count) {
        for (int i = 0; i < count; ++i) {
            flagBits(values + 8 * i, 0, 8);
        }
    }
    // Bytes that are read and dropped, and written as zeros.
    void ignored(int count) {
        char sink[64];
        while (count > 0) {
            int chunk = count < 64 ? count : 64;
            lump.readBuffer(sink, chunk);
            count -= chunk;
        }
    }
    void vstrbb(char* text, int n) { lump.readVSTRbb(text, n); }
    void vstrb(char* text, int n) { lump.readVSTRb(text, n); }
    void vstri(char* text, int n) { lump.readVSTRi(text, n); }
    void fstri(char* text, int n) { lump.readFSTRi(text, n); }

    Lump& lump;
};

class LumpWriter {
  public:
    static constexpr bool reading = false;
    explicit LumpWriter(Lump& lump) : lump(lump) {}

    void number(short& value) { lump << value; }
    void number32(int& value) { lump << value; }
    template <std::size_t N> void numbers(std::array<short, N>& values) {
        for (auto& v : values) {
            lump << v;
        }
    }
    void numbers(short* values, int count) {
        for (int i = 0; i < count; ++i) {
            lump << values[i];
        }
    }
    void bytes(char* buffer, int count) { lump.writeBuffer(buffer, count); }
    template <std::size_t N> void bytes(std::array<char, N>& buffer) {
        lump.writeBuffer(buffer.data(), static_cast<int>(N));
    }
    void flagBits(bool* values, int first, int count) {
        unsigned byte = 0;
        for (int k = 0; k < count; ++k) {
            byte |= static_cast<unsigned>(values[k] ? 1 : 0) << (first + k);
        }
        char out = static_cast<char>(byte);
        lump.writeBuffer(&out, 1);
    }
    void flagBytes(bool* values, int count) {
        for (int i = 0; i < count; ++i) {
            flagBits(values + 8 * i, 0, 8);
        }
    }
    void ignored(int count) {
        static const char zeros[64] = {};
        while (count > 0) {
            int chunk = count < 64 ? count : 64;
            lump.writeBuffer(zeros, chunk);
            count -= chunk;
        }
    }
    void vstrbb(char* text, int n) { lump.writeVSTRbb(text, n); }
    void vstrb(char* text, int n) { lump.writeVSTRb(text, n); }
    void vstri(char* text, int n) { lump.writeVSTRi(text, n); }
    void fstri(char* text, int n) { lump.writeFSTRi(text, n); }

    Lump& lump;
};

// The reader and writer of a record type that has a transfer() overload.
template <class Record> Lump& readRecord(Lump& lump, Record& record) {
    LumpReader io(lump);
    transfer(io, record);
    return lump;
}

template <class Record> Lump& writeRecord(Lump& lump, Record& record) {
    LumpWriter io(lump);
    transfer(io, record);
    return lump;
}
