/*
 * Turns names, text and raw bytes into the pieces that exported sources are written from. Text
 * passes through one clean-up before it is quoted, and UniqueNames keeps names apart. For bytes,
 * carriedRuns chooses between the stretches that differ from a base and rows covering everything,
 * and appendHexRows prints the list it is given. Only a UniqueNames object remembers anything
 * between calls.
 */
#include "source_writer.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

std::string cleaned(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes
        // without this cast.
        auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F || c == '"') ? ' ' : c;
    }
    return out;
}

} // namespace

std::string sourceWord(const std::string& text) {
    std::string clean = cleaned(text);
    // A leading # or | forces quotes, because comment lines and box text in the exported files
    // open with them; an empty word needs quotes to show at all.
    bool bare = !clean.empty() && clean[0] != '#' && clean[0] != '|';
    for (char c : clean) {
        bare = bare && c != ' ' && c != '\t';
    }
    return bare ? clean : "\"" + clean + "\"";
}

std::string quotedText(const std::string& text) {
    return "\"" + cleaned(text) + "\"";
}

std::string slug(const std::string& text) {
    std::string out;
    // Remembered, not written: a hyphen goes in only once another letter or digit follows, so "--
    // Cave  2!" gives "cave-2". Bytes from 0x80 up count as gaps too.
    bool gap = false;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && std::isalnum(u)) {
            if (gap && !out.empty()) {
                out += '-';
            }
            out += static_cast<char>(std::tolower(u));
            gap = false;
        } else {
            gap = true;
        }
        if (out.size() >= 24) {
            break;
        }
    }
    while (!out.empty() && out.back() == '-') {
        out.pop_back();
    }
    return out;
}

std::string UniqueNames::take(const std::string& wanted, const std::string& fallback) {
    std::string base = wanted.empty() ? fallback : wanted;
    std::string name = base;
    // Asked for "cave" three times, this gives "cave", "cave-2" and "cave-3", so the numbers
    // depend on the order of calls.
    for (int n = 2; used.count(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    used.insert(name);
    return name;
}

std::string hexText(std::span<const unsigned char> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(bytes.size() * 2, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    return out;
}

std::vector<ByteRun> differingRuns(std::span<const unsigned char> bytes,
                                   std::span<const unsigned char> base) {
    constexpr std::size_t rowBytes = 32;
    auto differs = [&](std::size_t i) { return i >= base.size() || bytes[i] != base[i]; };
    std::vector<ByteRun> runs;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (!differs(i)) {
            ++i;
            continue;
        }
        // A run ends at the row length, or where four equal bytes in a row begin.
        std::size_t end = i;
        // Counts the equal bytes at the tail, which are cut off after the loop. With differences
        // at 0, 3 and 10 of 12 bytes, the runs are 0 to 3 and 10 alone. Byte i differs, so a run
        // keeps at least one byte and the outer loop moves on.
        std::size_t same = 0;
        while (end < bytes.size() && end - i < rowBytes && same < 4) {
            same = differs(end) ? 0 : same + 1;
            ++end;
        }
        end -= same;
        runs.push_back({i, end - i});
        i = end;
    }
    return runs;
}

std::vector<ByteRun> wholeRows(std::size_t size) {
    constexpr std::size_t shortRow = 32;
    constexpr std::size_t longRow = 1024;
    constexpr std::size_t longFrom = 2 * 1024;
    // 70 bytes give rows of 32, 32 and 6; 2048 bytes give two of 1024.
    const std::size_t row = size >= longFrom ? longRow : shortRow;
    std::vector<ByteRun> rows;
    rows.reserve(size / row + 1);
    for (std::size_t at = 0; at < size; at += row) {
        rows.push_back({at, std::min(row, size - at)});
    }
    return rows;
}

// Looked at a block at a time until the answer is known, eight bytes at once.
bool mostlyDiffer(std::span<const unsigned char> bytes, std::span<const unsigned char> base) {
    constexpr std::size_t block = 64;
    const std::size_t size = bytes.size();
    const std::size_t shared = std::min(size, base.size());
    std::size_t differing = size - shared;
    // The bytes of `x` that are not 0.
    auto nonZeroBytes = [](std::uint64_t x) {
        // The shifts fold each byte into its lowest bit, the mask keeps that bit, and the
        // multiplication adds the eight bits up in the top byte: 0x0500FF gives 2.
        x |= x >> 4;
        x |= x >> 2;
        x |= x >> 1;
        return static_cast<std::size_t>(((x & 0x0101010101010101ULL) * 0x0101010101010101ULL) >>
                                        56);
    };
    for (std::size_t at = 0; at < shared; at += block) {
        const std::size_t end = std::min(shared, at + block);
        std::size_t i = at;
        for (; i + 8 <= end; i += 8) {
            std::uint64_t a;
            std::uint64_t b;
            std::memcpy(&a, bytes.data() + i, sizeof a);
            std::memcpy(&b, base.data() + i, sizeof b);
            differing += nonZeroBytes(a ^ b);
        }
        for (; i < end; ++i) {
            differing += bytes[i] != base[i];
        }
        // Equal bytes seen so far. The loop stops once over half differ, or once the rest could no
        // longer bring it over half: with 256 bytes and a base as long, two equal blocks settle it
        // as false.
        const std::size_t equal = end - (differing - (size - shared));
        if (differing * 2 > size || (size - equal) * 2 <= size) {
            break;
        }
    }
    return differing * 2 > size;
}

bool runsAreEveryByte(std::span<const unsigned char> bytes, std::span<const unsigned char> base) {
    // The runs, which are never longer than a row, would be many (and cover at least the
    // differing bytes).
    return bytes.size() > 64 && mostlyDiffer(bytes, base);
}

std::vector<ByteRun> carriedRuns(std::span<const unsigned char> bytes,
                                 std::span<const unsigned char> base, bool whole) {
    if (whole || runsAreEveryByte(bytes, base)) {
        return wholeRows(bytes.size());
    }
    std::vector<ByteRun> runs = differingRuns(bytes, base);
    // Runs include short equal stretches between differences, so they can cover over half where
    // mostlyDiffer said no. A single run is kept as it is, however long.
    std::size_t covered = 0;
    for (const ByteRun& run : runs) {
        covered += run.length;
    }
    // A record mostly unlike its base reads better, and builds faster, as all of its bytes.
    return covered * 2 > bytes.size() && runs.size() > 1 ? wholeRows(bytes.size()) : runs;
}

// A gap, an overlap or runs out of order give false; an empty list covers a size of 0.
bool coversEveryByte(const std::vector<ByteRun>& runs, std::size_t size) {
    std::size_t at = 0;
    for (const ByteRun& run : runs) {
        if (run.offset != at) {
            return false;
        }
        at += run.length;
    }
    return at == size;
}

void appendHexRows(std::string& out, std::span<const unsigned char> bytes,
                   const std::vector<ByteRun>& runs, std::string_view indent) {
    static constexpr char digits[] = "0123456789abcdef";
    std::size_t length = 0;
    for (const ByteRun& run : runs) {
        // Room for the indent, ten offset digits, a space, the hex digits and a line end.
        length += indent.size() + 12 + 2 * run.length;
    }
    out.reserve(out.size() + length);
    for (const ByteRun& run : runs) {
        out += indent;
        out += std::to_string(run.offset);
        out += ' ';
        // Each run must lie within bytes, since subspan does not check its range.
        for (unsigned char b : bytes.subspan(run.offset, run.length)) {
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        out += '\n';
    }
}

std::string hexRows(std::span<const unsigned char> bytes, const std::vector<ByteRun>& runs,
                    std::string_view indent) {
    std::string out;
    appendHexRows(out, bytes, runs, indent);
    return out;
}
