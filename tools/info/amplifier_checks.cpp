#include "amplifier_checks.hpp"

#include "data/loader.hpp"
#include "lump_checks.hpp"
#include "problem_list.hpp"

#include <string>

namespace {

// How far a map number may lie beyond every other one before it looks like a mistake: room for
// the gaps that authors leave between groups of maps.
constexpr int farGap = 100;

// The rules whose lumps fill maps 0, 1, 2 ... one record each: map headers, names, doors.
bool fillsMapsInOrder(int rule) {
    return rule == 18 || rule == 25 || rule == 27;
}

// The highest map number a lump gives a map, -1 for none.
int highestMap(const LumpReport& lump) {
    if (lump.map >= 0) {
        return lump.map;
    }
    return fillsMapsInOrder(lump.rule) ? lump.records - 1 : -1;
}

// The two highest distinct map numbers of the archive, so that each lump can be compared with
// the highest of the others in one pass.
struct TopTwo {
    int first = -1;
    int second = -1;
    void add(int number) {
        if (number > first) {
            second = first;
            first = number;
        } else if (number < first && number > second) {
            second = number;
        }
    }
    int highestBesides(int number) const { return number == first ? second : first; }
};

void checkMapNumber(const LumpReport& lump, const TopTwo& top, ProblemList& problems) {
    if (lump.map < 0) {
        return;
    }
    const int other = top.highestBesides(lump.map);
    if (lump.map - other <= farGap) {
        return;
    }
    std::string others = other < 0 ? "no other lump names a map"
                                   : "the highest other map is " + std::to_string(other);
    problems.add({"far-map-number", lumpPlace(lump),
                  "names map " + std::to_string(lump.map) + ", far beyond the others (" + others +
                      "): the maps between are empty"});
}

// Tilemap (rules 6, 7), passability (8, 9) and battle-zone (10, 11) lumps.
void checkLayerSize(const LumpReport& lump, std::span<const unsigned char> file,
                    ProblemList& problems) {
    constexpr std::size_t sizeOffset = 7;
    if (lump.rule < 6 || lump.rule > 11 || lump.dataOffset < 0) {
        return;
    }
    const std::size_t at = static_cast<std::size_t>(lump.dataOffset) + sizeOffset;
    if (at + 4 > file.size()) {
        return;
    }
    auto word = [&](std::size_t i) { return static_cast<short>(file[i] | (file[i + 1] << 8)); };
    const long long width = word(at);
    const long long height = word(at + 2);
    const long long cells = width * height;
    if (width <= 0 || height <= 0 || cells <= static_cast<long long>(file.size())) {
        return;
    }
    problems.add({"oversized-layer", lumpPlace(lump),
                  "declares a " + std::to_string(width) + "x" + std::to_string(height) +
                      " layer, more cells than the whole file holds (" +
                      std::to_string(file.size()) +
                      " bytes): only the rows its bytes back are read"});
}

void checkOverreach(const LumpReport& lump, std::size_t fileBytes, ProblemList& problems) {
    if (!lump.overreachCut) {
        return;
    }
    problems.add({"past-lump-cut", lumpPlace(lump),
                  "records that read on past the lump's end were cut: all lumps together may "
                  "read " +
                      std::to_string(overreachAllowance(static_cast<std::int64_t>(fileBytes))) +
                      " bytes beyond their ends in this file (half its size and 1 MiB), and the "
                      "lumps before this one used them up"});
}

} // namespace

std::vector<Problem> checkAmplifiers(const std::vector<LumpReport>& lumps,
                                     std::span<const unsigned char> file) {
    TopTwo top;
    for (const LumpReport& lump : lumps) {
        top.add(highestMap(lump));
    }
    ProblemList problems;
    for (const LumpReport& lump : lumps) {
        checkMapNumber(lump, top, problems);
        checkLayerSize(lump, file, problems);
        checkOverreach(lump, file.size(), problems);
    }
    return problems.take();
}
