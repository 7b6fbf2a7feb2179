/*
 * Turns a finished Inspection into plain text on a stream. writeTextReport calls one writer per
 * section in a fixed order with a blank line between them, and each writer only reads its part of
 * the inspection and appends to the stream. Tables with columns are formatted by snprintf into a
 * local buffer, while names, places and messages go through printable straight to the stream.
 */
#include "text_report.hpp"

#include "io/printable.hpp"
#include "lump_rules.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// A rule of 0 or less stands for a lump no rule was found for; otherwise the number comes first
// and ruleContent's words follow it.
std::string ruleColumn(int rule) {
    if (rule <= 0) {
        return "unknown";
    }
    return std::to_string(rule) + " " + ruleContent(rule);
}

void writeLumps(std::ostream& out, const Inspection& inspection) {
    out << "Lumps: " << inspection.lumps.size() << "\n";
    char line[160];
    // The widths 10, 10, 26 and 7 are repeated in the row format below; change both together or
    // the headings drift off their columns.
    std::snprintf(line, sizeof line, "  %-10s %-10s %-26s %7s  %s\n", "offset", "size", "rule",
                  "records", "name");
    out << line;
    for (const LumpReport& lump : inspection.lumps) {
        // The cast makes the offset match %lld. The string from ruleColumn is a temporary that
        // lives until the whole call ends, so its c_str() holds while snprintf reads it. The name
        // is streamed afterwards, so its length does not count against the 160 characters.
        std::snprintf(line, sizeof line, "  %-10lld %-10d %-26s %7d  ",
                      static_cast<long long>(lump.offset), lump.declaredSize,
                      ruleColumn(lump.rule).c_str(), lump.records);
        out << line << printable(lump.name) << "\n";
    }
}

void writeSummary(std::ostream& out, const DatabaseSummary& summary) {
    out << "Summary\n";
    char line[160];
    for (const DatabaseCount& count : summary.counts) {
        std::snprintf(line, sizeof line, "  %-24s %zu\n", count.label.c_str(), count.value);
        out << line;
    }
    // Three lines share one buffer: with the longest int, 11 characters, they take 39 + 52 + 39 =
    // 130, which fits in 160.
    std::snprintf(line, sizeof line, "  %-24s %d\n  %-24s %d, %d\n  %-24s %d\n", "start map",
                  summary.startMap, "start tile", summary.startX, summary.startY, "title backdrop",
                  summary.titleBackdrop);
    out << line;
}

void writeMaps(std::ostream& out, const std::vector<MapSummary>& maps) {
    std::size_t count = 0;
    for (const MapSummary& map : maps) {
        // An entry with defaultMaps 0 is one described map, and one with N above 0 stands for a
        // run of N empty maps. Entries of 0, 3 and 0 count as 1 + 3 + 1 = 5.
        count += std::max<std::size_t>(map.defaultMaps, 1);
    }
    out << "Maps: " << count << "\n";
    for (const MapSummary& map : maps) {
        if (map.defaultMaps == 1) {
            out << "  map " << map.number << ": empty (no lump describes it)\n";
            continue;
        }
        if (map.defaultMaps > 1) {
            // The last number is inclusive: a run of 3 that starts at map 5 reads "maps 5 to 7".
            out << "  maps " << map.number << " to " << map.number + map.defaultMaps - 1
                << ": empty (no lump describes them)\n";
            continue;
        }
        out << "  map " << map.number << " \"" << printable(map.name) << "\": size " << map.width
            << "x" << map.height << ", tileset " << map.tileset << ", edge mode " << map.edgeMode
            << ", layers " << map.layers << ", NPC definitions " << map.npcDefinitions
            << ", NPC placements " << map.npcPlacements << ", enabled doors " << map.enabledDoors
            << "\n";
    }
}

void writeProblems(std::ostream& out, const char* title, const std::vector<Problem>& problems) {
    out << title << ": " << problems.size() << "\n";
    for (const Problem& problem : problems) {
        out << "  [" << problem.kind << "] " << printable(problem.where) << ": "
            << printable(problem.message) << "\n";
    }
}

// The position in the list is the direction's number, so the order matters.
const char* const directionNames[] = {"up", "right", "down", "left"};

// A direction outside 0 to 3 is shown as its number, such as "direction 7", instead of indexing
// past the list.
std::string facing(int direction) {
    return direction >= 0 && direction < 4 ? directionNames[direction]
                                           : "direction " + std::to_string(direction);
}

// What rpgplay-replay scripts name by number.
void writeScriptNumbers(std::ostream& out, const ScriptNumbers& numbers) {
    out << "Script numbers\n";
    out << "  tags: " << numbers.tags.size() << "\n";
    for (const ScriptNumbers::Tag& tag : numbers.tags) {
        out << "    tag " << tag.number << " \"" << printable(tag.name) << "\"\n";
    }
    for (const ScriptNumbers::MapPlaces& map : numbers.maps) {
        out << "  map " << map.number << " \"" << printable(map.name) << "\": NPC placements "
            << map.placements.size() << ", doors " << map.doors.size() << "\n";
        for (const ScriptNumbers::Placement& p : map.placements) {
            out << "    npc " << p.number << ": NPC " << p.npc << " at " << p.x << " " << p.y
                << ", facing " << facing(p.direction) << "\n";
        }
        for (const ScriptNumbers::Door& d : map.doors) {
            out << "    door " << d.number << ": at " << d.x << " " << d.y;
            // findScriptNumbers gives -1 for a door without a link; its line then ends after the
            // position.
            if (d.toMap >= 0) {
                out << ", to map " << d.toMap << " door " << d.toDoor;
            }
            out << "\n";
        }
    }
    // Stays 0 until findScriptNumbers has listed 20000 placements and doors; the line shows that
    // the list was cut short.
    if (numbers.mapsLeftOut > 0) {
        out << "  " << numbers.mapsLeftOut << " more maps are not listed\n";
    }
}

} // namespace

void writeTextReport(std::ostream& out, const Inspection& inspection) {
    out << "Archive: " << printable(inspection.archive) << "\n\n";
    writeLumps(out, inspection);
    out << "\n";
    writeSummary(out, inspection.summary);
    out << "\n";
    writeMaps(out, inspection.maps);
    out << "\n";
    writeProblems(out, "Problems", inspection.problems);
    out << "\n";
    writeProblems(out, "Warnings", inspection.warnings);
    out << "\n";
    writeScriptNumbers(out, inspection.numbers);
}
