#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

// The header before each lump's data in an archive: the lump's name, ended by a NUL, then the
// size of its data as a 32-bit number in the archive's byte order.
struct LumpHeader {
    static constexpr std::size_t maxNameLength = 79;
    static constexpr std::size_t sizeBytes = 4;

    std::string name;
    int declaredSize = 0;
    // The data ends inside the size: the bytes that are not there count as 0.
    bool sizeCut = false;

    // Bytes the header takes when it is whole.
    std::size_t bytes() const { return name.size() + 1 + sizeBytes; }
};

// The header that starts at `at` of `archive`, or nothing when none does: the data ends before
// or inside the name, or the name runs on past maxNameLength characters.
std::optional<LumpHeader> parseLumpHeader(std::span<const unsigned char> archive, std::size_t at);
