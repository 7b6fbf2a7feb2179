/*
 * Splits an archive into lumps the sources can write and bytes that must be carried as they stand,
 * then writes the text that joins them again. ArchiveWalk takes the loader's reports in file
 * order, gives each lump its reasons for being carried and passes it to appendLump; finish() adds
 * the tail and hands the result over. Names and spans in that result point into the file's bytes,
 * which must outlive it. Blocks and layout refer to each other by number, so both count in the
 * order of the lumps.
 */
#include "archive_lumps.hpp"

#include "data/carried_parts.hpp"
#include "data/lump_kinds.hpp"
#include "lump_rules.hpp"
#include "source_writer.hpp"

#include <algorithm>
#include <cstring>

namespace {

// Name, its NUL and the 4-byte size.
std::size_t headerBytes(std::string_view name) {
    return name.size() + 1 + 4;
}

// More carried lumps than this in a row are carried as one block of their bytes.
constexpr std::size_t longestCarriedRow = 16;

std::string lumpLine(const ArchiveLump& lump) {
    std::string name(lump.name);
    std::string line =
        name.empty() ? "lump \"\""
        : nameWord(name).empty()
            ? "lump-hex " +
                  hexText({reinterpret_cast<const unsigned char*>(name.data()), name.size()})
            : "lump " + quotedText(name);
    // The size is written only when the header disagrees with the data held: 500 stated over 120
    // bytes gives " size 500".
    if (lump.declaredSize != static_cast<int>(lump.data.size())) {
        line += " size " + std::to_string(lump.declaredSize);
    }
    return line;
}

// Whether the names of this kind start with the prefix: the build writes them "PREFIX.DT0".
bool prefixed(int rule) {
    const LumpKind* kind = lumpKind(rule);
    return kind && (kind->match == NameMatch::Suffix || kind->match == NameMatch::MapDigits);
}

// Counts the prefix of a written lump's name ("GAME" of "GAME.DT0") for archivePrefix.
void countPrefix(ArchiveLumps& archive, const ArchiveLump& lump) {
    std::string_view name = lump.name;
    std::size_t dot = name.rfind('.');
    // The name must end in a dot and three characters: "GAME.DT0" has its dot at 4, and 8 - 4 is
    // 4.
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot != 4 ||
        !prefixed(lump.rule)) {
        return;
    }
    std::string prefix(name.substr(0, dot));
    if (!nameWord(prefix).empty() && prefix.size() <= 75) {
        // The second number is how many prefixes were known before this one, so the first met gets
        // 0. For a known prefix try_emplace changes nothing, and only its use count rises.
        auto [use, added] = archive.prefixUses.try_emplace(prefix, 0, archive.prefixUses.size());
        ++use->second.first;
    }
}

// Adds `lump` after the others, joining it to the run of carried lumps before it when that run
// is long enough to be carried as one block.
void appendLump(ArchiveLumps& archive, const ArchiveLump& lump) {
    std::vector<ArchiveLump>& lumps = archive.lumps;
    if (!lump.carried()) {
        lumps.push_back(lump);
        return;
    }
    if (!lumps.empty() && lumps.back().count > 1) {
        ArchiveLump& run = lumps.back();
        // Only the length grows. That is right because lumpLoaded accepts a lump only where the
        // one before it ended, so the lumps of a run touch each other in the file.
        run.bytes = {run.bytes.data(), run.bytes.size() + lump.bytes.size()};
        run.why |= lump.why;
        run.count += lump.count;
        return;
    }
    lumps.push_back(lump);
    // The carried lumps at the end, once there are too many of them for a block each, become
    // one run.
    std::size_t carried = 0;
    while (carried < lumps.size() && lumps[lumps.size() - 1 - carried].carried() &&
           lumps[lumps.size() - 1 - carried].count == 1) {
        ++carried;
    }
    // Sixteen in a row keep a block each; the seventeenth turns all 17 into one run, which the
    // branch above then extends. A written lump in between ends the row.
    if (carried > longestCarriedRow) {
        ArchiveLump run = lumps[lumps.size() - carried];
        for (std::size_t k = lumps.size() - carried + 1; k < lumps.size(); ++k) {
            run.bytes = {run.bytes.data(), run.bytes.size() + lumps[k].bytes.size()};
            run.why |= lumps[k].why;
        }
        run.count = carried;
        // The run began as a copy of its first lump, which gives it the right offset; the name and
        // data are that lump's alone and are emptied.
        run.name = {};
        run.data = {};
        lumps.resize(lumps.size() - carried);
        lumps.push_back(run);
    }
}

} // namespace

std::string carryReasons(unsigned why) {
    static const std::pair<unsigned, const char*> reasons[] = {
        {noRule, "no loader rule reads this name"},
        {nameNoWord, "its name is not a word of the sources"},
        {negativeSize, "its header gives a negative size"},
        {cutShort, "its header gives more bytes than the file holds"},
        {filledBefore, "an earlier lump fills the same part of the game"},
        {notInWords, "the sources could not give the archive back with it in words"},
    };
    std::string out;
    for (const auto& [bit, text] : reasons) {
        if (why & bit) {
            out += (out.empty() ? "" : "; ") + std::string(text);
        }
    }
    return out;
}

ArchiveWalk::ArchiveWalk(std::span<const unsigned char> file, bool carryAll)
    : file(file), carryAll(carryAll) {}

void ArchiveWalk::lumpLoaded(const LumpReport& r) {
    // A negative offset becomes a huge number here and fails the comparison with `end`. That
    // comparison must stay before the subtraction from the file's size, which would wrap for an
    // offset past the end; the size test in turn keeps memcmp and the NUL check inside the file.
    const auto at = static_cast<std::size_t>(r.offset);
    const std::size_t header = headerBytes(r.name);
    // A header the file cuts, or a name the loader could not read whole: the rest is the tail.
    if (stopped || r.sizeCut || at != end || header > file.size() - at ||
        static_cast<std::size_t>(r.dataOffset) != at + header ||
        std::memcmp(file.data() + at, r.name.data(), r.name.size()) != 0 ||
        file[at + r.name.size()] != 0) {
        // Stopping is final: `end` no longer moves, later reports are ignored, and finish() takes
        // everything from `end` on as the tail.
        stopped = true;
        return;
    }
    const auto size = static_cast<std::size_t>(r.bytesAvailable);
    ArchiveLump lump;
    lump.offset = r.offset;
    lump.name = {reinterpret_cast<const char*>(file.data() + at), r.name.size()};
    lump.declaredSize = r.declaredSize;
    lump.rule = r.rule;
    lump.data = file.subspan(at + header, size);
    lump.bytes = file.subspan(at, header + size);
    // The first reason that fits is kept, and the target is claimed last. A lump with a negative
    // size thus claims nothing, and a later lump for the same target can still be written.
    if (r.rule == 0) {
        lump.why = noRule;
    } else if (nameWord(r.name).empty()) {
        lump.why = nameNoWord;
    } else if (r.declaredSize < 0) {
        lump.why = negativeSize;
    } else if (r.declaredSize != static_cast<int>(size)) {
        lump.why = cutShort;
    } else if (!filled.insert({ruleContent(r.rule), r.map}).second) {
        lump.why = filledBefore;
    }
    // Counted before carryAll marks the lump, so archivePrefix still finds the archive's own
    // prefix when every lump is carried.
    if (!lump.carried()) {
        countPrefix(archive, lump);
    }
    if (carryAll) {
        lump.why |= notInWords;
    }
    appendLump(archive, lump);
    end = at + header + size;
}

ArchiveLumps ArchiveWalk::finish() {
    // When no lump was accepted, `end` is still 0 and the whole file is the tail. The archive is
    // moved out, so call this once per walk.
    archive.tail = file.subspan(end);
    archive.lumps.shrink_to_fit();
    return std::move(archive);
}

std::string nameWord(std::string_view name) {
    if (name.empty() || name[0] == '*' || name[0] == '#' || name[0] == '|') {
        return {};
    }
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || c == '"') {
            return {};
        }
    }
    return sourceWord(std::string(name));
}

std::vector<unsigned char> writtenLumps(const ArchiveLumps& archive) {
    std::size_t size = 0;
    for (const ArchiveLump& lump : archive.lumps) {
        size += lump.carried() ? 0 : lump.bytes.size();
    }
    std::vector<unsigned char> out;
    out.reserve(size);
    for (const ArchiveLump& lump : archive.lumps) {
        if (!lump.carried()) {
            out.insert(out.end(), lump.bytes.begin(), lump.bytes.end());
        }
    }
    return out;
}

std::string archivePrefix(const ArchiveLumps& archive) {
    std::string best = "GAME";
    std::pair<int, std::size_t> most{0, 0};
    // Ties go to the prefix met first.
    for (const auto& [prefix, uses] : archive.prefixUses) {
        // The map runs in alphabetical order, so ties need the order of meeting: if DEMO (met
        // second) and GAME (met first) both have 3 uses, DEMO leads until GAME's 0 beats its 1.
        if (uses.first > most.first || (uses.first == most.first && uses.second < most.second)) {
            most = uses;
            best = prefix;
        }
    }
    return best;
}

void addStructureBlocks(CarriedBytes& out, const ArchiveLumps& archive) {
    std::size_t raw = 0;
    std::size_t number = 0; // of the lump in the archive
    for (const ArchiveLump& lump : archive.lumps) {
        // Counts the lumps inside runs too: a run of 20 after 5 lumps makes this 25, and the text
        // says "lumps 5 to 24".
        number += lump.count;
        if (!lump.carried()) {
            continue;
        }
        const std::string block = std::to_string(raw++);
        if (lump.count > 1) {
            out.text += "\n# Block " + block + ": lumps " + std::to_string(number - lump.count) +
                        " to " + std::to_string(number - 1) + " (from byte " +
                        std::to_string(lump.offset) +
                        "), carried whole as the archive holds them, headers included: " +
                        carryReasons(lump.why) + ".\nlumps\n";
            out.addAll(lump.bytes, "lumps-" + block);
            continue;
        }
        out.text += "\n# Block " + block + ": lump " + std::to_string(number - 1) + " at byte " +
                    std::to_string(lump.offset) + ", carried whole: " + carryReasons(lump.why) +
                    ".\n" + lumpLine(lump) + "\n";
        // Only the data goes out here, since lumpLine has already stated the header; a run gives
        // its headers as bytes.
        out.addAll(lump.data, "lump-" + block);
    }
    if (!archive.tail.empty()) {
        out.text += "\n# The " + std::to_string(archive.tail.size()) +
                    " bytes after the last lump, where no whole lump header begins.\ntail\n";
        out.addAll(archive.tail, "tail");
    }
}

void addLayoutBlock(std::string& out, const ArchiveLumps& archive, const std::string& prefix) {
    out += "\n# The lumps in the archive's order: those the sources write by their names (\"*\" "
           "is\n# the lump prefix), the carried blocks by their numbers.\nlayout\n";
    std::size_t raw = 0;
    for (const ArchiveLump& lump : archive.lumps) {
        if (lump.carried()) {
            // Must count as addStructureBlocks does, one number for a single lump or a whole run,
            // or the layout would name the wrong blocks.
            out += "  raw " + std::to_string(raw++) + "\n";
        } else {
            out += "  " + sourceWord(patchKey(std::string(lump.name), prefix)) + "\n";
        }
    }
}

bool inBuildOrder(const ArchiveLumps& archive, const std::vector<std::string>& gameOrder) {
    std::size_t next = 0;
    bool carriedSeen = false;
    for (const ArchiveLump& lump : archive.lumps) {
        if (lump.carried()) {
            carriedSeen = true;
            continue;
        }
        if (carriedSeen) {
            return false;
        }
        // Names the archive lacks are passed over, but the search never goes back: against the
        // order A, B, C the lumps A, C fit, while C, A fail because A is already behind.
        while (next < gameOrder.size() && gameOrder[next] != lump.name) {
            ++next;
        }
        if (next == gameOrder.size()) {
            return false;
        }
        ++next;
    }
    return true;
}
