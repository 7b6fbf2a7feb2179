#include "lump_rules.hpp"

#include "data/browse.hpp"
#include "data/dispatch.hpp"
#include "data/door_lumps.hpp"
#include "data/general_data.hpp"
#include "pictures/font.hpp"
#include "pictures/master_palette.hpp"
#include "world/npc_location_list.hpp"

#include <array>

namespace {

using Kind = LumpLayout::Kind;

constexpr int bsaveHeader = 7;
constexpr int paletteLumpHeader = 16;
constexpr int bytesPerColor = 6;

struct RuleInfo {
    const char* content;
    LumpLayout layout; // a record size of 0 for Records is taken from the loader's rule
};

LumpLayout single(int bytes) {
    return {Kind::Single, 0, bytes};
}
LumpLayout records(int header = 0, int bytes = 0) {
    return {Kind::Records, header, bytes};
}

// Indexed by rule number; entry 0 stands for "no rule took the lump".
const std::array<RuleInfo, 41>& rules() {
    static const std::array<RuleInfo, 41> table = {{
        {"unknown", {}},
        {"archive name", {}},
        {"browse text", single(Browse::recordSize)},
        {"record sizes", records(0, 2)},
        {"default passability", records()},
        {"general data", single(generalDataBytes)},
        {"tilemap", {}},
        {"tilemap", {}},
        {"passability", {}},
        {"passability", {}},
        {"battle zones", {}},
        {"battle zones", {}},
        {"door links", single(doorLinksBytes(DoorLinkForm::Short))},
        {"door links", single(doorLinksBytes(DoorLinkForm::Wide))},
        {"NPC placements", single(bsaveHeader + 5 * 2 * NPCLocationList::slotCount)},
        {"NPC placements", single(bsaveHeader + 5 * 2 * NPCLocationList::slotCount)},
        {"NPC definitions", records(bsaveHeader)},
        {"NPC definitions", records(bsaveHeader)},
        {"door locations", records(0, doorLocationRecordBytes)},
        {"heroes", records()},
        {"enemies", records()},
        {"formation sets", records()},
        {"formations", records()},
        {"font", single(bsaveHeader + Font::byteCount)},
        {"items", records()},
        {"map headers", {Kind::MapHeaders, 0, 0}},
        {"master palette",
         single(bsaveHeader + bytesPerColor * MasterPalette::colorCount + bsaveHeader)},
        {"map names", records(0, mapNameRecordBytes)},
        {"backdrops", records()},
        {"palettes", records(paletteLumpHeader)},
        {"hero battle sprites", records()},
        {"small enemy pictures", records()},
        {"medium enemy pictures", records()},
        {"large enemy pictures", records()},
        {"walkabout sprites", records()},
        {"text boxes", records()},
        {"shops", records()},
        {"tile animations", records()},
        {"tilesets", records()},
        {"tag names", records()},
        {"vehicles", records()},
    }};
    return table;
}

const RuleInfo& info(int rule) {
    return rule > 0 && rule < static_cast<int>(rules().size()) ? rules()[rule] : rules()[0];
}

} // namespace

const char* ruleContent(int rule) {
    return info(rule).content;
}

LumpLayout ruleLayout(int rule) {
    LumpLayout layout = info(rule).layout;
    if (layout.kind == Kind::Records && layout.recordSize == 0) {
        for (const DispatchRule& dispatch : dispatchRules()) {
            if (dispatch.number == rule) {
                layout.recordSize = dispatch.recordSize;
            }
        }
    }
    return layout;
}

std::string lumpTarget(const LumpReport& lump) {
    if (lump.rule <= 0 || lump.rule >= static_cast<int>(rules().size())) {
        return {};
    }
    std::string target = ruleContent(lump.rule);
    if (lump.map >= 0) {
        target += " of map " + std::to_string(lump.map);
    }
    return target;
}
