#include "data/dispatch.hpp"

#include "data/dispatch_records.hpp"
#include "data/door_lumps.hpp"
#include "data/lump_writers.hpp"
#include "data/rpg.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// --- Handlers shared by many rules -------------------------------------------------------------

// Records of c.recordSize bytes appended to a list (see forEachRecord).
template <class T, class Make>
int appendRecords(LumpContext& c, std::int64_t size, RPG::Records<T>& into, Make make) {
    const std::int64_t limit = INT32_MAX;
    reserveRecords(into, static_cast<std::int64_t>(into.size()) +
                             recordsHeld(c.lump, size, c.recordSize, limit));
    return forEachRecord(c.lump, size, c.recordSize, limit, [&](int) {
        auto record = make();
        c.lump >> *record;
        into.push_back(std::move(record));
    });
}

template <class Member>
using RecordOf = typename std::remove_reference_t<Member>::value_type::element_type;

template <auto Member> int records(LumpContext& c) {
    auto& list = c.rpg.*Member;
    using T = RecordOf<decltype(list)>;
    return appendRecords(c, c.size, list, [] { return std::make_unique<T>(); });
}

// Enemy pictures carry no size of their own: their lump says it.
template <auto Member, int Side> int enemyPictures(LumpContext& c) {
    return appendRecords(c, c.size, c.rpg.*Member,
                         [] { return std::make_unique<PaletteGraphics>(Side, Side); });
}

// A lump the end of the file cuts before its data delivers nothing: the record an earlier lump
// gave stays. With no earlier record the handler still makes one, as for an empty lump.
template <class T> bool keepsEarlier(const LumpContext& c, const std::unique_ptr<T>& slot) {
    return slot && !c.lump.delivering();
}

// One record that replaces any earlier one.
template <auto Member> int single(LumpContext& c) {
    auto& slot = c.rpg.*Member;
    if (keepsEarlier(c, slot)) {
        return 1;
    }
    slot = std::make_unique<typename std::remove_reference_t<decltype(slot)>::element_type>();
    c.lump >> *slot;
    return 1;
}

Map& namedMap(LumpContext& c) {
    return *c.rpg.maps[static_cast<unsigned>(c.map)];
}

// The tilemap, passability or battle-zone layer of the map the name designates.
template <auto Part> int mapPart(LumpContext& c) {
    c.lump >> namedMap(c).*Part;
    return 1;
}

// --- Special handlers --------------------------------------------------------------------------

int readBinsize(LumpContext& c) {
    if (keepsEarlier(c, c.rpg.binsize)) {
        return 1;
    }
    c.rpg.binsize = std::make_unique<Binsize>(static_cast<short>(c.size));
    c.lump >> *c.rpg.binsize;
    return 1;
}

// The archive name's text lines end at line feeds, not at the lump's end. Read from the lump's
// own bytes, a line that is too long or a missing line end stays inside this lump instead of
// failing the stream and ending the whole load.
int readArchinym(LumpContext& c) {
    if (keepsEarlier(c, c.rpg.archinym)) {
        return 1;
    }
    const auto size = static_cast<int>(std::min<std::int64_t>(c.size, c.lump.bytesLeft()));
    auto bytes = c.lump.readBlock(size);
    Lump text = Lump::fromBytes(bytes);
    c.rpg.archinym = std::make_unique<Archinym>();
    text >> *c.rpg.archinym;
    return 1;
}

int readGeneralData(LumpContext& c) {
    c.lump >> c.rpg.general;
    return 1;
}

// Door links and placements fill the map in place; a lump that delivers nothing leaves them.
int readShortDoorLinks(LumpContext& c) {
    if (!c.lump.delivering()) {
        return 0;
    }
    return readDoorLinks(c.lump, namedMap(c), DoorLinkForm::Short);
}

int readWideDoorLinks(LumpContext& c) {
    if (!c.lump.delivering()) {
        return 0;
    }
    return readDoorLinks(c.lump, namedMap(c), DoorLinkForm::Wide);
}

int readPlacements(LumpContext& c) {
    Map& map = namedMap(c);
    if (!c.lump.delivering()) {
        return 1;
    }
    c.lump.readBSAVE();
    c.lump >> map.npcLocations;
    return 1;
}

int readNPCDefinitions(LumpContext& c) {
    Map& map = namedMap(c);
    c.lump.readBSAVE();
    return appendRecords(c, std::int64_t{c.size} - 7, map.npcs,
                         [] { return std::make_unique<NPC>(); });
}

int readLocations(LumpContext& c) {
    return readDoorLocations(c.lump, c.rpg.maps, c.size);
}

int readNames(LumpContext& c) {
    return readMapNames(c.lump, c.rpg.maps, c.size);
}

int readMapHeaders(LumpContext& c) {
    const int recordSize = mapRecordSize(c.rpg);
    return forEachMapRecord(c.lump, c.rpg.maps, c.size, recordSize, [&](Map& map) {
        // A record longer than the header is skipped to its end, a shorter one overlaps the next.
        c.lump.setAlignment(recordSize);
        c.lump >> map;
        c.lump.realign();
    });
}

int readPalettes(LumpContext& c) {
    constexpr int header = 16;
    c.lump.forward(header);
    return appendRecords(c, std::int64_t{c.size} - header, c.rpg.palettes,
                         [] { return std::make_unique<TuvoPalette>(); });
}

// Records of c.recordSize bytes into tilesets 0, 1, 2 ... (see forEachRecord).
template <class Fill> int forEachTileset(LumpContext& c, Fill fill) {
    const std::int64_t limit = INT32_MAX;
    reserveRecords(c.rpg.tilesets.nodes, recordsHeld(c.lump, c.size, c.recordSize, limit));
    return forEachRecord(c.lump, c.size, c.recordSize, limit,
                         [&](int k) { fill(*c.rpg.tilesets[static_cast<unsigned>(k)]); });
}

int readTileAnimations(LumpContext& c) {
    return forEachTileset(
        c, [&](MaptileNode& tileset) { c.lump >> tileset.animations[0] >> tileset.animations[1]; });
}

int readTilesets(LumpContext& c) {
    return forEachTileset(c, [&](MaptileNode& tileset) { c.lump >> tileset; });
}

// --- The table ---------------------------------------------------------------------------------

using enum NameMatch;

constexpr int bsaveHeader = 7;
constexpr int paletteHeader = 16;
constexpr int placementBytes = 5 * 2 * NPCLocationList::slotCount;

constexpr LumpLayout single(int bytes) {
    return {LumpLayout::Kind::Single, 0, bytes};
}
constexpr LumpLayout records(int header = 0, int bytes = 0) {
    return {LumpLayout::Kind::Records, header, bytes};
}

// Columns: number, name match, text, record size, label, handler (the loader), what it fills and
// its layout (the inspector), record part (comparing, carrying and exporting), the archive
// writer's place for it and its codec (lump_writers.hpp).
constexpr std::array<LumpKind, 40> rules{{
    {1,
     Whole,
     "ARCHINYM.LMP",
     0,
     "ARCHINYM.LMP",
     readArchinym,
     "archive name",
     {},
     "archinym",
     1,
     writeOptionalLump<&RPG::archinym>},
    {2, Whole, "BROWSE.TXT", 0, "BROWSE.TXT", single<&RPG::browse>, "browse text",
     single(Browse::recordSize), "browse", 2, writeOptionalLump<&RPG::browse>},
    {3, Whole, "BINSIZE.BIN", 0, "BINSIZE.BIN", readBinsize, "record sizes", records(0, 2),
     "binsize", 3, writeOptionalLump<&RPG::binsize>},
    {4, Whole, "DEFPASS.BIN", DefPass::recordSize, "DEFPASS.BIN", records<&RPG::defPasses>,
     "default passability", records(), "defpass", 4, writeRecordsLump<&RPG::defPasses>},
    {5, Suffix, "GEN", 0, "ends GEN", readGeneralData, "general data", single(generalDataBytes),
     "general", 5, writeGeneralLump},
    {6,
     MapDigits,
     "T",
     0,
     "T##",
     mapPart<&Map::tilemap>,
     "tilemap",
     {},
     "tilemap",
     15,
     writeTilemapLump},
    {7, MapNumbered, "T", 0, "N.T", mapPart<&Map::tilemap>, "tilemap", {}, "tilemap", 0, nullptr},
    {8,
     MapDigits,
     "P",
     0,
     "P##",
     mapPart<&Map::passability>,
     "passability",
     {},
     "passability",
     16,
     writePassabilityLump},
    {9,
     MapNumbered,
     "P",
     0,
     "N.P",
     mapPart<&Map::passability>,
     "passability",
     {},
     "passability",
     0,
     nullptr},
    {10,
     MapDigits,
     "E",
     0,
     "E##",
     mapPart<&Map::zones>,
     "battle zones",
     {},
     "zones",
     17,
     writeZonesLump},
    {11, MapNumbered, "E", 0, "N.E", mapPart<&Map::zones>, "battle zones", {}, "zones", 0, nullptr},
    {12, MapDigits, "D", 0, "D##", readShortDoorLinks, "door links",
     single(bsaveHeader + 5 * 2 * doorLinkSlots), "door-links", 18, writeDoorLinksLump},
    {13, MapNumbered, "D", 0, "N.D", readWideDoorLinks, "door links",
     single(bsaveHeader + 5 * 4 * doorLinkSlots), "door-links", 0, nullptr},
    {14, MapDigits, "L", 0, "L##", readPlacements, "NPC placements",
     single(bsaveHeader + placementBytes), "placements", 19, writePlacementsLump},
    {15, MapNumbered, "L", 0, "N.L", readPlacements, "NPC placements",
     single(bsaveHeader + placementBytes), "placements", 0, nullptr},
    {16, MapDigits, "N", 30, "N##", readNPCDefinitions, "NPC definitions", records(bsaveHeader),
     "npc", 20, writeNPCsLump},
    {17, MapNumbered, "N", 30, "N.N", readNPCDefinitions, "NPC definitions", records(bsaveHeader),
     "npc", 0, nullptr},
    {18, Suffix, "DOX", 0, "ends DOX", readLocations, "door locations",
     records(0, doorLocationRecordBytes), "door-places", 14, writeDoorPlacesLump},
    {19, Suffix, "DT0", 636, "ends DT0", records<&RPG::heroes>, "heroes", records(), "hero", 21,
     writeRecordsLump<&RPG::heroes>},
    {20, Suffix, "DT1", 320, "ends DT1", records<&RPG::enemies>, "enemies", records(), "enemy", 22,
     writeRecordsLump<&RPG::enemies>},
    {21, Suffix, "EFS", 50, "ends EFS", records<&RPG::formationSets>, "formation sets", records(),
     "formation-set", 23, writeRecordsLump<&RPG::formationSets>},
    {22, Suffix, "FOR", 80, "ends FOR", records<&RPG::formations>, "formations", records(),
     "formation", 24, writeRecordsLump<&RPG::formations>},
    {23, Suffix, "FNT", 0, "ends FNT", single<&RPG::font>, "font",
     single(bsaveHeader + Font::byteCount), "font", 8, writeFontLump},
    {24, Suffix, "ITM", 200, "ends ITM", records<&RPG::items>, "items", records(), "item", 25,
     writeRecordsLump<&RPG::items>},
    {25,
     Suffix,
     "MAP",
     0,
     "ends MAP",
     readMapHeaders,
     "map headers",
     {LumpLayout::Kind::MapHeaders, 0, 0},
     "map-header",
     12,
     writeMapHeadersLump},
    {26, Suffix, "MAS", 0, "ends MAS", single<&RPG::masterPalette>, "master palette",
     single(bsaveHeader + 6 * MasterPalette::colorCount + bsaveHeader), "master-palette", 6,
     writeOptionalLump<&RPG::masterPalette>},
    {27, MapNames, "MN", 0, "MN or ends .MN", readNames, "map names",
     records(0, mapNameRecordBytes), "map-name", 13, writeMapNamesLump},
    {28, Suffix, "MXS", Backdrop::byteCount, "ends MXS", records<&RPG::backdrops>, "backdrops",
     records(), "backdrop", 9, writeBackdropsLump},
    {29, Suffix, "PAL", TuvoPalette::entryCount, "ends PAL", readPalettes, "palettes",
     records(paletteHeader), "palette", 7, writePalettesLump},
    {30, Suffix, "PT0", HeroGraphics::byteCount, "ends PT0", records<&RPG::heroGraphics>,
     "hero battle sprites", records(), "hero-sprite", 26, writeColumnsLump<&RPG::heroGraphics>},
    {31, Suffix, "PT1", 578, "ends PT1", enemyPictures<&RPG::smallEnemyGraphics, 34>,
     "small enemy pictures", records(), "small-enemy-picture", 27,
     writeColumnsLump<&RPG::smallEnemyGraphics>},
    {32, Suffix, "PT2", 1250, "ends PT2", enemyPictures<&RPG::mediumEnemyGraphics, 50>,
     "medium enemy pictures", records(), "medium-enemy-picture", 28,
     writeColumnsLump<&RPG::mediumEnemyGraphics>},
    {33, Suffix, "PT3", 3200, "ends PT3", enemyPictures<&RPG::largeEnemyGraphics, 80>,
     "large enemy pictures", records(), "large-enemy-picture", 29,
     writeColumnsLump<&RPG::largeEnemyGraphics>},
    {34, Suffix, "PT4", WalkaboutGraphics::byteCount, "ends PT4", records<&RPG::walkabouts>,
     "walkabout sprites", records(), "walkabout", 30, writeColumnsLump<&RPG::walkabouts>},
    {35, Suffix, "SAY", Textbox::recordSize, "ends SAY", records<&RPG::textboxes>, "text boxes",
     records(), "box", 31, writeRecordsLump<&RPG::textboxes>},
    {36, Suffix, "SHO", 40, "ends SHO", records<&RPG::shops>, "shops", records(), "shop", 32,
     writeRecordsLump<&RPG::shops>},
    {37, Suffix, "TAP", 80, "ends TAP", readTileAnimations, "tile animations", records(),
     "tile-animation", 11, writeTileAnimationsLump},
    {38, Suffix, "TIL", MaptileNode::pictureBytes, "ends TIL", readTilesets, "tilesets", records(),
     "tileset", 10, writeTilesetsLump},
    {39, Suffix, "TMN", Tag::recordSize, "ends TMN", records<&RPG::tags>, "tag names", records(),
     "tag", 33, writeRecordsLump<&RPG::tags>},
    {40, Suffix, "VEH", 80, "ends VEH", records<&RPG::vehicles>, "vehicles", records(), "vehicle",
     34, writeRecordsLump<&RPG::vehicles>},
}};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal number the name begins with (an optional sign and digits; 0 without digits), or -1
// when it lies outside the map numbers a name may carry.
int leadingMapNumber(std::string_view name) {
    std::size_t i = 0;
    bool negative = false;
    if (i < name.size() && (name[i] == '+' || name[i] == '-')) {
        negative = name[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < name.size() && isDigit(name[i]); ++i) {
        value = value * 10 + (name[i] - '0');
        if (value > maxMapNumber) {
            return -1;
        }
    }
    if (negative && value != 0) {
        return -1;
    }
    return static_cast<int>(value);
}

// The map number when `rule` takes `name`, 0 for a rule without one, -1 when it does not match.
int matchRule(const DispatchRule& rule, std::string_view name) {
    const std::size_t n = name.size();
    switch (rule.match) {
    case Whole:
        return name == rule.text ? 0 : -1;
    case Suffix:
        return n >= 3 && name.ends_with(rule.text) ? 0 : -1;
    case MapDigits:
        if (n >= 3 && name[n - 3] == rule.text[0] && isDigit(name[n - 2]) && isDigit(name[n - 1])) {
            return (name[n - 2] - '0') * 10 + (name[n - 1] - '0');
        }
        return -1;
    case MapNumbered:
        if (n >= 3 && name[n - 2] == '.' && name[n - 1] == rule.text[0]) {
            return leadingMapNumber(name);
        }
        return -1;
    case MapNames:
        return name == "MN" || (n >= 3 && name.ends_with(".MN")) ? 0 : -1;
    }
    return -1;
}

bool takesMap(NameMatch match) {
    return match == MapDigits || match == MapNumbered;
}

} // namespace

int mapRecordSize(const RPG& rpg) {
    constexpr int standard = 40;
    auto size =
        static_cast<short>(rpg.binsize ? rpg.binsize->getBinSize(Binsize::MAP_DATA) : standard);
    return size > 0 ? size : standard;
}

std::span<const DispatchRule> dispatchRules() {
    return rules;
}

std::span<const LumpKind> lumpKinds() {
    return rules;
}

const LumpKind* lumpKind(int number) {
    return number >= 1 && number <= static_cast<int>(rules.size())
               ? &rules[static_cast<std::size_t>(number - 1)]
               : nullptr;
}

bool isPerMap(const LumpKind& kind) {
    return takesMap(kind.match);
}

std::span<const LumpKind* const> writtenKinds() {
    static const auto order = [] {
        std::vector<const LumpKind*> kinds;
        for (const auto& kind : rules) {
            if (kind.writeOrder > 0) {
                kinds.push_back(&kind);
            }
        }
        std::sort(kinds.begin(), kinds.end(),
                  [](auto* a, auto* b) { return a->writeOrder < b->writeOrder; });
        return kinds;
    }();
    return order;
}

const LumpKind* writtenKind(std::string_view part) {
    for (const auto& kind : rules) {
        if (kind.writeOrder > 0 && kind.part == part) {
            return &kind;
        }
    }
    return nullptr;
}

std::string writtenLumpName(const LumpKind& kind, const std::string& prefix) {
    if (kind.match == Whole) {
        return std::string(kind.text);
    }
    return prefix + "." + std::string(kind.text);
}

RuleMatch findRule(std::string_view name) {
    for (const auto& rule : rules) {
        int map = matchRule(rule, name);
        if (map >= 0) {
            return {&rule, takesMap(rule.match) ? map : -1};
        }
    }
    return {};
}

std::string_view dispatchRuleLabel(int number) {
    for (const auto& rule : rules) {
        if (rule.number == number) {
            return rule.label;
        }
    }
    return {};
}
