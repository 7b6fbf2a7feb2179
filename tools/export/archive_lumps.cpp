#include "archive_lumps.hpp"

#include "data/carried_parts.hpp"
#include "data/lump_kinds.hpp"
#include "lump_rules.hpp"
#include "source_writer.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace {

// The whole header before the lump's data, as the loader read it.
std::size_t headerBytes(const LumpReport& report) {
    return static_cast<std::size_t>(report.dataOffset - report.offset);
}

std::string hexText(std::span<const unsigned char> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Rows "OFFSET HEX" of every byte, one after the other. Long runs of bytes no one reads as
// words get long rows: fewer lines for the build to keep.
std::string byteRows(std::span<const unsigned char> bytes) {
    constexpr std::size_t shortRow = 32;
    constexpr std::size_t longRow = 1024;
    constexpr std::size_t longFrom = 16 * 1024;
    const std::size_t row = bytes.size() >= longFrom ? longRow : shortRow;
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += row) {
        out += "  " + std::to_string(at) + " " +
               hexText(bytes.subspan(at, std::min(row, bytes.size() - at))) + "\n";
    }
    return out;
}

std::string lumpLine(const ArchiveLump& lump) {
    const LumpReport& r = lump.report;
    std::string word = nameWord(r.name);
    std::string line =
        r.name.empty() ? "lump \"\""
        : word.empty()
            ? "lump-hex " +
                  hexText({reinterpret_cast<const unsigned char*>(r.name.data()), r.name.size()})
            : "lump " + quotedText(r.name);
    if (r.declaredSize != static_cast<int>(lump.data.size())) {
        line += " size " + std::to_string(r.declaredSize);
    }
    return line;
}

// Whether the names of this kind start with the prefix: the build writes them "PREFIX.DT0".
bool prefixed(int rule) {
    const LumpKind* kind = lumpKind(rule);
    return kind && (kind->match == NameMatch::Suffix || kind->match == NameMatch::MapDigits);
}

} // namespace

ArchiveLumps walkArchive(std::span<const unsigned char> file,
                         const std::vector<LumpReport>& lumps) {
    ArchiveLumps archive;
    std::size_t end = 0;
    for (const LumpReport& report : lumps) {
        const auto at = static_cast<std::size_t>(report.offset);
        if (at != end || report.sizeCut) {
            break; // a header the file cuts: part of the tail
        }
        const auto data = static_cast<std::size_t>(report.dataOffset);
        const auto size = static_cast<std::size_t>(report.bytesAvailable);
        archive.lumps.push_back({report, file.subspan(data, size)});
        end = data + size;
    }
    archive.tail = file.subspan(end);
    return archive;
}

std::string nameWord(const std::string& name) {
    if (name.empty() || name[0] == '*' || name[0] == '#' || name[0] == '|') {
        return {};
    }
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || c == '"') {
            return {};
        }
    }
    return sourceWord(name);
}

void markCarriedLumps(ArchiveLumps& archive) {
    std::set<std::string> filled;
    for (ArchiveLump& lump : archive.lumps) {
        const LumpReport& r = lump.report;
        if (r.rule == 0) {
            lump.why = "no loader rule reads this name";
        } else if (nameWord(r.name).empty()) {
            lump.why = "its name is not a word of the sources";
        } else if (r.declaredSize < 0) {
            lump.why = "its header gives a negative size";
        } else if (r.declaredSize != static_cast<int>(lump.data.size())) {
            lump.why = "its header gives more bytes than the file holds";
        } else if (!filled.insert(lumpTarget(r)).second) {
            lump.why = "an earlier lump fills the same part of the game";
        }
        lump.carried = lump.why != nullptr;
    }
}

std::vector<unsigned char> writtenLumps(const ArchiveLumps& archive) {
    std::vector<unsigned char> out;
    for (const ArchiveLump& lump : archive.lumps) {
        if (lump.carried) {
            continue;
        }
        const auto header = headerBytes(lump.report);
        const unsigned char* start = lump.data.data() - header;
        out.insert(out.end(), start, lump.data.data() + lump.data.size());
    }
    return out;
}

std::string archivePrefix(const ArchiveLumps& archive) {
    std::map<std::string, int> uses;
    std::string best = "GAME";
    int most = 0;
    for (const ArchiveLump& lump : archive.lumps) {
        const std::string& name = lump.report.name;
        std::size_t dot = name.rfind('.');
        if (lump.report.rule == 0 || dot == std::string::npos || dot == 0 ||
            name.size() - dot != 4 || !prefixed(lump.report.rule)) {
            continue;
        }
        std::string prefix = name.substr(0, dot);
        if (nameWord(prefix).empty() || prefix.size() > 75) {
            continue;
        }
        // Ties go to the prefix met first.
        if (int n = ++uses[prefix]; n > most) {
            most = n;
            best = prefix;
        }
    }
    return best;
}

std::string structureBlocks(const ArchiveLumps& archive, const std::string& prefix,
                            bool withLayout) {
    std::string out;
    std::string layout;
    std::size_t raw = 0;
    for (const ArchiveLump& lump : archive.lumps) {
        const LumpReport& r = lump.report;
        if (!lump.carried) {
            layout += "  " + sourceWord(patchKey(r.name, prefix)) + "\n";
            continue;
        }
        layout += "  raw " + std::to_string(raw) + "\n";
        out += "\n# Lump " + std::to_string(raw++) + " at byte " + std::to_string(r.offset) +
               ", carried whole: " + lump.why + ".\n" + lumpLine(lump) + "\n" + byteRows(lump.data);
    }
    if (!archive.tail.empty()) {
        out += "\n# The " + std::to_string(archive.tail.size()) +
               " bytes after the last lump, where no whole lump header begins.\ntail\n" +
               byteRows(archive.tail);
    }
    if (withLayout) {
        out +=
            "\n# The lumps in the archive's order: those the sources write by their names (\"*\" "
            "is\n# the lump prefix), the carried ones by their numbers.\nlayout\n" +
            layout;
    }
    return out;
}

bool inBuildOrder(const ArchiveLumps& archive, const std::vector<std::string>& gameOrder) {
    std::size_t next = 0;
    bool carriedSeen = false;
    for (const ArchiveLump& lump : archive.lumps) {
        if (lump.carried) {
            carriedSeen = true;
            continue;
        }
        if (carriedSeen) {
            return false;
        }
        while (next < gameOrder.size() && gameOrder[next] != lump.report.name) {
            ++next;
        }
        if (next == gameOrder.size()) {
            return false;
        }
        ++next;
    }
    return true;
}
