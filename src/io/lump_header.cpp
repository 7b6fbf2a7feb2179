/*
 * Splits the raw bytes of a header into name and size, checking bounds before each read so that
 * cut data never leads past the span.
 */
#include "io/lump_header.hpp"

#include <array>
#include <cstdint>

std::optional<LumpHeader> parseLumpHeader(std::span<const unsigned char> archive, std::size_t at) {
    if (at >= archive.size()) {
        return std::nullopt;
    }
    const std::span<const unsigned char> rest = archive.subspan(at);
    std::size_t length = 0;
    while (length < rest.size() && rest[length] != 0) {
        // Reached only on a non-NUL byte, so a name of exactly 79 characters passes and an 80th
        // fails.
        if (length == LumpHeader::maxNameLength) {
            return std::nullopt;
        }
        ++length;
    }
    if (length == rest.size()) {
        return std::nullopt; // the name has no end
    }
    LumpHeader header;
    header.name.assign(reinterpret_cast<const char*>(rest.data()), length);
    std::array<unsigned char, LumpHeader::sizeBytes> size{};
    // The NUL lies inside `rest`, so this offset is at most its size and `stored` may be empty.
    const std::span<const unsigned char> stored = rest.subspan(length + 1);
    header.sizeCut = stored.size() < size.size();
    for (std::size_t k = 0; k < size.size() && k < stored.size(); ++k) {
        size[k] = stored[k];
    }
    // The high half first, each half low byte first.
    const std::uint32_t value = std::uint32_t{size[0]} << 16 | std::uint32_t{size[1]} << 24 |
                                std::uint32_t{size[2]} | std::uint32_t{size[3]} << 8;
    // Stored bytes 01 00 02 00 give 0x00010002, or 65538; values from 0x80000000 up turn negative.
    header.declaredSize = static_cast<int>(value);
    return header;
}
