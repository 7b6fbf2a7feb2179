/*
 * Turns an Inspection into JSON in two ways that must agree. inspectionToJson builds the whole
 * document in memory, while writeJsonReport prints the braces and keys itself and passes each list
 * item to the same small converters. A member added to one function therefore has to be added to
 * the other, at its place in key order, because nlohmann::json keeps object keys sorted.
 */
#include "json_report.hpp"

#include "data/dispatch.hpp"
#include "lump_rules.hpp"

using nlohmann::json;

namespace {

// Values that do not apply become null rather than being left out, so the lump objects all have
// the same keys. The label is looked up only for a rule above 0; ruleContent needs no such guard,
// since it answers "unknown" when it finds no kind.
json lumpToJson(const LumpReport& lump) {
    return {
        {"offset", lump.offset},
        {"name", lump.name},
        {"size", lump.declaredSize},
        {"dataOffset", lump.dataOffset},
        {"bytesAvailable", lump.bytesAvailable},
        {"rule", lump.rule > 0 ? json(lump.rule) : json(nullptr)},
        {"handler", ruleContent(lump.rule)},
        {"pattern",
         lump.rule > 0 ? json(std::string(dispatchRuleLabel(lump.rule))) : json(nullptr)},
        {"map", lump.map >= 0 ? json(lump.map) : json(nullptr)},
        {"records", lump.records},
    };
}

json summaryToJson(const DatabaseSummary& summary) {
    // Starts as an object so that an empty list of counts is written as {} and not as null. If two
    // counts share a key, the later value replaces the earlier one.
    json counts = json::object();
    for (const DatabaseCount& count : summary.counts) {
        counts[count.key] = count.value;
    }
    return {
        {"counts", counts},
        {"startMap", summary.startMap},
        {"startTile", {{"x", summary.startX}, {"y", summary.startY}}},
        {"titleBackdrop", summary.titleBackdrop},
    };
}

// nlohmann::json reads a braced list as an object when each element is a pair that starts with a
// string; the converters here rely on that.
json tagToJson(const ScriptNumbers::Tag& tag) {
    return {{"number", tag.number}, {"name", tag.name}};
}

json mapPlacesToJson(const ScriptNumbers::MapPlaces& map) {
    // Created as an array up front, since a default json would be written as null for a map
    // without placements. The same holds for the doors.
    json placements = json::array();
    for (const ScriptNumbers::Placement& p : map.placements) {
        placements.push_back({{"number", p.number},
                              {"npc", p.npc},
                              {"x", p.x},
                              {"y", p.y},
                              {"direction", p.direction}});
    }
    json doors = json::array();
    for (const ScriptNumbers::Door& d : map.doors) {
        doors.push_back({{"number", d.number},
                         {"x", d.x},
                         {"y", d.y},
                         {"toMap", d.toMap >= 0 ? json(d.toMap) : json(nullptr)},
                         {"toDoor", d.toMap >= 0 ? json(d.toDoor) : json(nullptr)}});
    }
    return {
        {"number", map.number}, {"name", map.name}, {"placements", placements}, {"doors", doors}};
}

json mapToJson(const MapSummary& map) {
    // A run of undescribed maps keeps only its start and length: number 5 with defaultMaps 3
    // stands for maps 5, 6 and 7.
    if (map.defaultMaps > 0) {
        return {{"number", map.number}, {"defaultMaps", map.defaultMaps}};
    }
    return {
        {"number", map.number},
        {"name", map.name},
        {"width", map.width},
        {"height", map.height},
        {"tileset", map.tileset},
        {"edgeMode", map.edgeMode},
        {"layers", map.layers},
        {"npcDefinitions", map.npcDefinitions},
        {"npcPlacements", map.npcPlacements},
        {"enabledDoors", map.enabledDoors},
    };
}

json problemToJson(const Problem& problem) {
    return {{"kind", problem.kind}, {"where", problem.where}, {"message", problem.message}};
}

// `value` as dump(2) writes it inside a document, every line after the first `indent` deeper.
void writeIndented(std::ostream& out, const json& value, int indent) {
    const std::string text = value.dump(2, ' ', false, json::error_handler_t::replace);
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    // JSON escapes line breaks inside strings, so each newline found here belongs to the layout
    // and the padding cannot alter a value.
    for (char c : text) {
        out << c;
        if (c == '\n') {
            out << pad;
        }
    }
}

// A list member of the document, item by item; the list's key stands `indent` deep.
template <class Items, class ToJson>
void writeList(std::ostream& out, const Items& items, ToJson toJson, int indent = 2) {
    if (items.empty()) {
        out << "[]";
        return;
    }
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    // The first separator also opens the list; the later ones begin with a comma. With indent 2
    // the items stand 4 deep and the closing bracket 2 deep.
    std::string separator = "[\n" + pad + "  ";
    for (const auto& item : items) {
        out << separator;
        writeIndented(out, toJson(item), indent + 2);
        separator = ",\n" + pad + "  ";
    }
    out << "\n" << pad << "]";
}

} // namespace

json inspectionToJson(const Inspection& inspection) {
    json lumps = json::array();
    for (const LumpReport& lump : inspection.lumps) {
        lumps.push_back(lumpToJson(lump));
    }
    json maps = json::array();
    for (const MapSummary& map : inspection.maps) {
        maps.push_back(mapToJson(map));
    }
    json tags = json::array();
    for (const ScriptNumbers::Tag& tag : inspection.numbers.tags) {
        tags.push_back(tagToJson(tag));
    }
    json places = json::array();
    for (const ScriptNumbers::MapPlaces& map : inspection.numbers.maps) {
        places.push_back(mapPlacesToJson(map));
    }
    auto listOf = [](const std::vector<Problem>& found) {
        json list = json::array();
        for (const Problem& problem : found) {
            list.push_back(problemToJson(problem));
        }
        return list;
    };
    return {
        {"archive", inspection.archive},
        {"lumps", lumps},
        {"summary", summaryToJson(inspection.summary)},
        {"maps", maps},
        {"problems", listOf(inspection.problems)},
        {"scriptNumbers",
         {{"maps", places}, {"mapsLeftOut", inspection.numbers.mapsLeftOut}, {"tags", tags}}},
        {"warnings", listOf(inspection.warnings)},
    };
}

// The same text as inspectionToJson(...).dump(2) (members in key order), but each lump, map,
// problem and warning is turned into JSON on its own as it is written: the document of an archive
// of many lumps is never held whole.
void writeJsonReport(std::ostream& out, const Inspection& inspection) {
    out << "{\n  \"archive\": ";
    writeIndented(out, json(inspection.archive), 2);
    out << ",\n  \"lumps\": ";
    writeList(out, inspection.lumps, lumpToJson);
    out << ",\n  \"maps\": ";
    writeList(out, inspection.maps, mapToJson);
    out << ",\n  \"problems\": ";
    writeList(out, inspection.problems, problemToJson);
    out << ",\n  \"scriptNumbers\": {\n    \"maps\": ";
    // These lists sit inside scriptNumbers, one level below the top-level keys, hence 4 instead of
    // the default 2.
    writeList(out, inspection.numbers.maps, mapPlacesToJson, 4);
    out << ",\n    \"mapsLeftOut\": " << inspection.numbers.mapsLeftOut << ",\n    \"tags\": ";
    writeList(out, inspection.numbers.tags, tagToJson, 4);
    out << "\n  }";
    out << ",\n  \"summary\": ";
    writeIndented(out, summaryToJson(inspection.summary), 2);
    out << ",\n  \"warnings\": ";
    writeList(out, inspection.warnings, problemToJson);
    // The newline after the last brace is the one character that dump(2) would not give.
    out << "\n}\n";
}
