#include "source_writer.hpp"

#include <cctype>
#include <cstdio>

namespace {

std::string cleaned(const std::string& text) {
    std::string out;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F || c == '"') ? ' ' : c;
    }
    return out;
}

} // namespace

std::string sourceWord(const std::string& text) {
    std::string clean = cleaned(text);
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
    for (int n = 2; used.count(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    used.insert(name);
    return name;
}

std::string hexRows(std::span<const unsigned char> bytes, std::span<const unsigned char> base,
                    bool whole, const std::string& indent) {
    constexpr std::size_t rowBytes = 32;
    std::string out;
    auto differs = [&](std::size_t i) { return whole || i >= base.size() || bytes[i] != base[i]; };
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (!differs(i)) {
            ++i;
            continue;
        }
        // A run ends at the row length, or where four equal bytes in a row begin.
        std::size_t end = i;
        std::size_t same = 0;
        while (end < bytes.size() && end - i < rowBytes && same < 4) {
            same = differs(end) ? 0 : same + 1;
            ++end;
        }
        end -= same;
        out += indent + std::to_string(i) + " ";
        for (std::size_t k = i; k < end; ++k) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", bytes[k]);
            out += hex;
        }
        out += "\n";
        i = end;
    }
    return out;
}
