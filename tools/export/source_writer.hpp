#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The files of an exported game, by path relative to the source folder, in a stable order.
using SourceTree = std::map<std::string, std::string>;

// A word as the sources write it: bare when it holds nothing that would split or end it,
// otherwise in double quotes. Characters the sources cannot hold in a word (double quotes,
// control bytes) become spaces; what they stood for is carried as bytes instead.
std::string sourceWord(const std::string& text);
// Always quoted, with the same replacements.
std::string quotedText(const std::string& text);
// Text of a fixed field: up to its first NUL.
template <std::size_t N> std::string fieldText(const std::array<char, N>& field) {
    std::string text;
    for (char c : field) {
        if (c == '\0') {
            break;
        }
        text += c;
    }
    return text;
}

// Lower-case words of letters and digits joined by hyphens ("Elder's House" gives
// "elder-s-house"), at most 24 characters; empty when the text has no letter or digit.
std::string slug(const std::string& text);

// Hands out names that are unique within one kind: the wanted name, or the fallback, with a
// number added when it is taken.
class UniqueNames {
  public:
    std::string take(const std::string& wanted, const std::string& fallback);

  private:
    std::set<std::string> used;
};

// Bytes as hex digits, two a byte.
std::string hexText(std::span<const unsigned char> bytes);

// Bytes `offset` to `offset + length` of a record or lump, one row "OFFSET HEX" of carried.txt.
struct ByteRun {
    std::size_t offset;
    std::size_t length;
};

// The runs of `bytes` that differ from `base` (past its end every byte differs): 32 bytes at
// most, each ending where four equal bytes in a row begin.
std::vector<ByteRun> differingRuns(std::span<const unsigned char> bytes,
                                   std::span<const unsigned char> base);
// Every byte of `size`, one row after the other: 32 bytes a row, or 1024 from 2 KB on, so that
// long runs of bytes no one reads as words take fewer lines for the build to keep.
std::vector<ByteRun> wholeRows(std::size_t size);
// Whether more than half of `bytes` differ from `base` (past its end every byte differs).
bool mostlyDiffer(std::span<const unsigned char> bytes, std::span<const unsigned char> base);
// Whether carriedRuns gives every byte of `bytes` over `base` without finding their runs: most of
// a record longer than a row differs.
bool runsAreEveryByte(std::span<const unsigned char> bytes, std::span<const unsigned char> base);
// The runs that give `bytes` over `base`: those that differ, or every byte when that is most of
// them (`whole` always).
std::vector<ByteRun> carriedRuns(std::span<const unsigned char> bytes,
                                 std::span<const unsigned char> base, bool whole);
// Whether `runs` give every byte of `size`, one after the other from the first.
bool coversEveryByte(const std::vector<ByteRun>& runs, std::size_t size);
// The rows of `runs` in `bytes`, `indent` first, added to `out`.
void appendHexRows(std::string& out, std::span<const unsigned char> bytes,
                   const std::vector<ByteRun>& runs, std::string_view indent);
// The same rows, on their own.
std::string hexRows(std::span<const unsigned char> bytes, const std::vector<ByteRun>& runs,
                    std::string_view indent);
