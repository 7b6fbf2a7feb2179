#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <span>
#include <string>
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

// Rows "OFFSET HEX" of 32 bytes at most, for the runs of `bytes` that differ from `base`
// (all of them when `whole`); `indent` starts each row.
std::string hexRows(std::span<const unsigned char> bytes, std::span<const unsigned char> base,
                    bool whole, const std::string& indent);
