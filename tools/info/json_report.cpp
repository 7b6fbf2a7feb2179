#include "json_report.hpp"

#include "data/dispatch.hpp"
#include "lump_rules.hpp"

using nlohmann::json;

namespace {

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

json mapToJson(const MapSummary& map) {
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
    auto listOf = [](const std::vector<Problem>& found) {
        json list = json::array();
        for (const Problem& problem : found) {
            list.push_back(
                {{"kind", problem.kind}, {"where", problem.where}, {"message", problem.message}});
        }
        return list;
    };
    return {
        {"archive", inspection.archive},
        {"lumps", lumps},
        {"summary", summaryToJson(inspection.summary)},
        {"maps", maps},
        {"problems", listOf(inspection.problems)},
        {"warnings", listOf(inspection.warnings)},
    };
}

void writeJsonReport(std::ostream& out, const Inspection& inspection) {
    out << inspectionToJson(inspection).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
}
