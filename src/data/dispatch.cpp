/*
 * Chooses from a lump's name the handler that loads it into the game database, and describes the
 * same lumps for the code that writes them. One constant table joins, for each kind of lump, the
 * name test, the load handler, the layout and, where the kind is written, its writer. A name is
 * tried against the rows from the top and the first match wins; the row's handler then reads from
 * the context's lump into the context's RPG. Handlers also share state through that RPG: the sizes
 * a BINSIZE.BIN lump leaves there set the record length of map headers read after it.
 */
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

// The palette lump's header before its records.
constexpr int paletteHeader = 16;

// --- Handlers shared by many rules -------------------------------------------------------------

// Records of c.recordSize bytes appended to a list (see forEachRecord).
template <class T, class Make>
int appendRecords(LumpContext& c, std::int64_t size, RPG::Records<T>& into, Make make) {
    const std::int64_t limit = INT32_MAX;
    // Records already in the list stay and the new ones go behind them, so the room asked for is
    // the present length plus what this lump holds: 10 present and 5 held reserve 15. The sum is
    // taken in 64 bits.
    reserveRecords(into, static_cast<std::int64_t>(into.size()) +
                             recordsHeld(c.lump, size, c.recordSize, limit));
    return forEachRecord(c.lump, size, c.recordSize, limit, [&](int) {
        // The caller supplies `make` because some records need constructor arguments: enemy
        // pictures are made with their side lengths, most others with none.
        auto record = make();
        c.lump >> *record;
        // The list holds owning pointers, so when it grows the pointers move and the records stay
        // where they are.
        into.push_back(std::move(record));
    });
}

// The list's value_type is an owning pointer, whose element_type is the record itself. `records`
// passes the type of a reference, which has no member types, hence the remove_reference_t.
template <class Member>
using RecordOf = typename std::remove_reference_t<Member>::value_type::element_type;

// Handler for lists whose records are made without arguments. The member pointer is a template
// argument, so each list gets a plain function that a table row can name, and the record type
// follows from the list.
template <auto Member> int records(LumpContext& c) {
    auto& list = c.rpg.*Member;
    using T = RecordOf<decltype(list)>;
    return appendRecords(c, c.size, list, [] { return std::make_unique<T>(); });
}

// Enemy pictures carry no size of their own: their lump says it.
template <auto Member, class Record> int enemyPictures(LumpContext& c) {
    // The pictures are square, so the side serves twice. A row names the same picture type here
    // and in its recordSize; the two must agree, or pictures would be shaped for one size and
    // counted by another.
    return appendRecords(c, c.size, c.rpg.*Member, [] {
        return std::make_unique<PaletteGraphics>(Record::side, Record::side);
    });
}

// A lump the end of the file cuts before its data delivers nothing: the record an earlier lump
// gave stays. With no earlier record the handler still makes one, as for an empty lump.
template <class T> bool keepsEarlier(const LumpContext& c, const std::unique_ptr<T>& slot) {
    // An empty slot gives false whatever state the lump is in, which sends the caller on to make a
    // record.
    return slot && !c.lump.delivering();
}

// One record that replaces any earlier one.
template <auto Member> int single(LumpContext& c) {
    auto& slot = c.rpg.*Member;
    // This test has to come before the slot is assigned below, since the assignment destroys the
    // earlier record.
    if (keepsEarlier(c, slot)) {
        return 1;
    }
    // A new object is made instead of reading into the old one, so a field that the read leaves
    // alone holds its default and not a value from an earlier lump.
    slot = std::make_unique<typename std::remove_reference_t<decltype(slot)>::element_type>();
    c.lump >> *slot;
    return 1;
}

Map& namedMap(LumpContext& c) {
    return mapOf(c.rpg, c.map);
}

// The tilemap, passability or battle-zone layer of the map the name designates.
template <auto Part> int mapPart(LumpContext& c) {
    // One body serves six rows: tilemap, passability and zones, under both name forms. No size is
    // passed on; the layer's own operator works out how much to read.
    c.lump >> namedMap(c).*Part;
    return 1;
}

// --- Special handlers --------------------------------------------------------------------------

int readBinsize(LumpContext& c) {
    if (keepsEarlier(c, c.rpg.binsize)) {
        return 1;
    }
    // Binsize is given the lump's length when it is made, which `single` has no way to do, hence a
    // handler of its own. From here on mapRecordSize uses the new table.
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
    // The stated size may exceed the bytes that are left, so the smaller one counts: 500 stated
    // with 80 left reads 80.
    const auto size = static_cast<int>(std::min<std::int64_t>(c.size, c.lump.bytesLeft()));
    auto bytes = c.lump.readBlock(size);
    // By now the block has been taken from c.lump, so the place where the text parser stops has no
    // effect on where the archive goes on.
    Lump text = Lump::fromBytes(bytes);
    c.rpg.archinym = std::make_unique<Archinym>();
    text >> *c.rpg.archinym;
    return 1;
}

int readGeneralData(LumpContext& c) {
    // The general data is read in place: there is no slot to test or replace as in `single`.
    c.lump >> c.rpg.general;
    return 1;
}

// Door links and placements fill the map in place; a lump that delivers nothing leaves them.
int readShortDoorLinks(LumpContext& c) {
    // The test comes before the map is looked up, so a lump without data reaches no map and
    // reports 0.
    if (!c.lump.delivering()) {
        return 0;
    }
    return readDoorLinks(c.lump, namedMap(c), DoorLinkForm::Short);
}

// Names of the N.D form hold the wide layout, D## names the short one. The two table rows use the
// same pairing for their layout sizes, so a change here has to be made there too.
int readWideDoorLinks(LumpContext& c) {
    if (!c.lump.delivering()) {
        return 0;
    }
    return readDoorLinks(c.lump, namedMap(c), DoorLinkForm::Wide);
}

int readPlacements(LumpContext& c) {
    // Unlike in the door link handlers, the map is looked up before the test, so mapOf runs even
    // for a lump without data, and the result is 1 either way.
    Map& map = namedMap(c);
    if (!c.lump.delivering()) {
        return 1;
    }
    // The BSAVE header stands before the placements and must be consumed first, or its bytes would
    // be read as slots.
    c.lump.readBSAVE();
    c.lump >> map.npcLocations;
    return 1;
}

int readNPCDefinitions(LumpContext& c) {
    Map& map = namedMap(c);
    c.lump.readBSAVE();
    // The lump's size still includes the header just read, so it is taken off, or header bytes
    // would be counted towards the records. Definitions go behind those the map already has: an
    // N05 lump and a 5.N lump add up.
    return appendRecords(c, std::int64_t{c.size} - Lump::bsaveHeaderBytes, map.npcs,
                         [] { return std::make_unique<NPC>(); });
}

int readLocations(LumpContext& c) {
    // One lump covers many maps, so the whole list is handed over and the context's map number is
    // not used.
    return readDoorLocations(c.lump, c.rpg.maps, c.size);
}

int readNames(LumpContext& c) {
    return readMapNames(c.lump, c.rpg.maps, c.size);
}

int readMapHeaders(LumpContext& c) {
    // The length comes from the BINSIZE table as loaded so far; a BINSIZE.BIN lump read after this
    // one does not change it. The write order keeps that sequence, 3 for the sizes and 12 for the
    // map headers.
    const int recordSize = mapRecordSize(c.rpg);
    return forEachMapRecord(c.lump, c.rpg.maps, c.size, recordSize, [&](Map& map) {
        // A record longer than the header is skipped to its end, a shorter one overlaps the next.
        c.lump.setAlignment(recordSize);
        c.lump >> map;
        c.lump.realign();
    });
}

int readPalettes(LumpContext& c) {
    c.lump.forward(paletteHeader);
    // Reading goes on behind the header, and the size must leave it out as well: 16 bytes and
    // three records count as three palettes.
    return appendRecords(c, std::int64_t{c.size} - paletteHeader, c.rpg.palettes,
                         [] { return std::make_unique<TuvoPalette>(); });
}

// Records of c.recordSize bytes into tilesets 0, 1, 2 ... (see forEachRecord).
template <class Fill> int forEachTileset(LumpContext& c, Fill fill) {
    const std::int64_t limit = INT32_MAX;
    // The present length is not added as in appendRecords, because record k goes to tileset k and
    // not to the end: five records need room for tilesets 0 to 4.
    reserveRecords(c.rpg.tilesets.nodes, recordsHeld(c.lump, c.size, c.recordSize, limit));
    // Pictures and animations meet in the same nodes, since TIL and TAP lumps both count from
    // tileset 0.
    return forEachRecord(c.lump, c.size, c.recordSize, limit,
                         [&](int k) { fill(*c.rpg.tilesets[static_cast<unsigned>(k)]); });
}

int readTileAnimations(LumpContext& c) {
    // One record holds both animations of a tileset back to back, so the order of the two reads
    // matters.
    return forEachTileset(
        c, [&](MaptileNode& tileset) { c.lump >> tileset.animations[0] >> tileset.animations[1]; });
}

int readTilesets(LumpContext& c) {
    return forEachTileset(c, [&](MaptileNode& tileset) { c.lump >> tileset; });
}

// --- The table ---------------------------------------------------------------------------------

using enum NameMatch;

// Length of a placement lump under either name form: the header that readPlacements takes first,
// then ten bytes for each slot.
constexpr int placementBytes = Lump::bsaveHeaderBytes + 5 * 2 * NPCLocationList::slotCount;

// Layout of a lump that is one record of `bytes`. It shares its name with the handler template
// above: `single<...>` in a row is the handler, `single(...)` the layout. The same goes for
// `records` below.
constexpr LumpLayout single(int bytes) {
    return {LumpLayout::Kind::Single, 0, bytes};
}
// Rows that pass no `bytes` set their recordSize field instead; those that pass it, such as the
// map names, leave recordSize out because their handlers do not use it.
constexpr LumpLayout records(int header = 0, int bytes = 0) {
    return {LumpLayout::Kind::Records, header, bytes};
}

// One row a kind, in the order the loader tries them; a field a row leaves out is empty (no fixed
// record size, a layout of no fixed size, not written by the archive writer).
constexpr std::array<LumpKind, 40> rules{{
    {.number = 1,
     .match = Whole,
     .text = "ARCHINYM.LMP",
     .label = "ARCHINYM.LMP",
     .handler = readArchinym,
     .content = "archive name",
     .part = "archinym",
     .writeOrder = 1,
     .write = writeOptionalLump<&RPG::archinym>},
    {.number = 2,
     .match = Whole,
     .text = "BROWSE.TXT",
     .label = "BROWSE.TXT",
     .handler = single<&RPG::browse>,
     .content = "browse text",
     .layout = single(Browse::recordSize),
     .part = "browse",
     .writeOrder = 2,
     .write = writeOptionalLump<&RPG::browse>},
    {.number = 3,
     .match = Whole,
     .text = "BINSIZE.BIN",
     .label = "BINSIZE.BIN",
     .handler = readBinsize,
     .content = "record sizes",
     .layout = records(0, Binsize::entryBytes),
     .part = "binsize",
     .writeOrder = 3,
     .write = writeOptionalLump<&RPG::binsize>},
    {.number = 4,
     .match = Whole,
     .text = "DEFPASS.BIN",
     .label = "DEFPASS.BIN",
     .handler = records<&RPG::defPasses>,
     .recordSize = DefPass::recordSize,
     .content = "default passability",
     .layout = records(),
     .part = "defpass",
     .writeOrder = 4,
     .write = writeRecordsLump<&RPG::defPasses>},
    {.number = 5,
     .match = Suffix,
     .text = "GEN",
     .label = "ends GEN",
     .handler = readGeneralData,
     .content = "general data",
     .layout = single(generalDataBytes),
     .part = "general",
     .writeOrder = 5,
     .write = writeGeneralLump},
    {.number = 6,
     .match = MapDigits,
     .text = "T",
     .label = "T##",
     .handler = mapPart<&Map::tilemap>,
     .content = "tilemap",
     .part = "tilemap",
     .writeOrder = 15,
     .write = writeTilemapLump},
    {.number = 7,
     .match = MapNumbered,
     .text = "T",
     .label = "N.T",
     .handler = mapPart<&Map::tilemap>,
     .content = "tilemap",
     .part = "tilemap"},
    {.number = 8,
     .match = MapDigits,
     .text = "P",
     .label = "P##",
     .handler = mapPart<&Map::passability>,
     .content = "passability",
     .part = "passability",
     .writeOrder = 16,
     .write = writePassabilityLump},
    {.number = 9,
     .match = MapNumbered,
     .text = "P",
     .label = "N.P",
     .handler = mapPart<&Map::passability>,
     .content = "passability",
     .part = "passability"},
    {.number = 10,
     .match = MapDigits,
     .text = "E",
     .label = "E##",
     .handler = mapPart<&Map::zones>,
     .content = "battle zones",
     .part = "zones",
     .writeOrder = 17,
     .write = writeZonesLump},
    {.number = 11,
     .match = MapNumbered,
     .text = "E",
     .label = "N.E",
     .handler = mapPart<&Map::zones>,
     .content = "battle zones",
     .part = "zones"},
    {.number = 12,
     .match = MapDigits,
     .text = "D",
     .label = "D##",
     .handler = readShortDoorLinks,
     .content = "door links",
     .layout = single(doorLinksBytes(DoorLinkForm::Short)),
     .part = "door-links",
     .writeOrder = 18,
     .write = writeDoorLinksLump},
    {.number = 13,
     .match = MapNumbered,
     .text = "D",
     .label = "N.D",
     .handler = readWideDoorLinks,
     .content = "door links",
     .layout = single(doorLinksBytes(DoorLinkForm::Wide)),
     .part = "door-links"},
    {.number = 14,
     .match = MapDigits,
     .text = "L",
     .label = "L##",
     .handler = readPlacements,
     .content = "NPC placements",
     .layout = single(placementBytes),
     .part = "placements",
     .writeOrder = 19,
     .write = writePlacementsLump},
    {.number = 15,
     .match = MapNumbered,
     .text = "L",
     .label = "N.L",
     .handler = readPlacements,
     .content = "NPC placements",
     .layout = single(placementBytes),
     .part = "placements"},
    {.number = 16,
     .match = MapDigits,
     .text = "N",
     .label = "N##",
     .handler = readNPCDefinitions,
     .recordSize = NPC::recordSize,
     .content = "NPC definitions",
     .layout = records(Lump::bsaveHeaderBytes),
     .part = "npc",
     .writeOrder = 20,
     .write = writeNPCsLump},
    {.number = 17,
     .match = MapNumbered,
     .text = "N",
     .label = "N.N",
     .handler = readNPCDefinitions,
     .recordSize = NPC::recordSize,
     .content = "NPC definitions",
     .layout = records(Lump::bsaveHeaderBytes),
     .part = "npc"},
    {.number = 18,
     .match = Suffix,
     .text = "DOX",
     .label = "ends DOX",
     .handler = readLocations,
     .content = "door locations",
     .layout = records(0, doorLocationRecordBytes),
     .part = "door-places",
     .writeOrder = 14,
     .write = writeDoorPlacesLump},
    {.number = 19,
     .match = Suffix,
     .text = "DT0",
     .label = "ends DT0",
     .handler = records<&RPG::heroes>,
     .recordSize = Hero::recordSize,
     .content = "heroes",
     .layout = records(),
     .part = "hero",
     .writeOrder = 21,
     .write = writeRecordsLump<&RPG::heroes>},
    {.number = 20,
     .match = Suffix,
     .text = "DT1",
     .label = "ends DT1",
     .handler = records<&RPG::enemies>,
     .recordSize = Enemy::recordSize,
     .content = "enemies",
     .layout = records(),
     .part = "enemy",
     .writeOrder = 22,
     .write = writeRecordsLump<&RPG::enemies>},
    {.number = 21,
     .match = Suffix,
     .text = "EFS",
     .label = "ends EFS",
     .handler = records<&RPG::formationSets>,
     .recordSize = EnemyFormationSet::recordSize,
     .content = "formation sets",
     .layout = records(),
     .part = "formation-set",
     .writeOrder = 23,
     .write = writeRecordsLump<&RPG::formationSets>},
    {.number = 22,
     .match = Suffix,
     .text = "FOR",
     .label = "ends FOR",
     .handler = records<&RPG::formations>,
     .recordSize = EnemyFormation::recordSize,
     .content = "formations",
     .layout = records(),
     .part = "formation",
     .writeOrder = 24,
     .write = writeRecordsLump<&RPG::formations>},
    {.number = 23,
     .match = Suffix,
     .text = "FNT",
     .label = "ends FNT",
     .handler = single<&RPG::font>,
     .content = "font",
     .layout = single(Font::recordSize),
     .part = "font",
     .writeOrder = 8,
     .write = writeFontLump},
    {.number = 24,
     .match = Suffix,
     .text = "ITM",
     .label = "ends ITM",
     .handler = records<&RPG::items>,
     .recordSize = Item::recordSize,
     .content = "items",
     .layout = records(),
     .part = "item",
     .writeOrder = 25,
     .write = writeRecordsLump<&RPG::items>},
    {.number = 25,
     .match = Suffix,
     .text = "MAP",
     .label = "ends MAP",
     .handler = readMapHeaders,
     .content = "map headers",
     .layout = {LumpLayout::Kind::MapHeaders, 0, 0},
     .part = "map-header",
     .writeOrder = 12,
     .write = writeMapHeadersLump},
    {.number = 26,
     .match = Suffix,
     .text = "MAS",
     .label = "ends MAS",
     .handler = single<&RPG::masterPalette>,
     .content = "master palette",
     .layout = single(MasterPalette::recordSize),
     .part = "master-palette",
     .writeOrder = 6,
     .write = writeOptionalLump<&RPG::masterPalette>},
    {.number = 27,
     .match = MapNames,
     .text = "MN",
     .label = "MN or ends .MN",
     .handler = readNames,
     .content = "map names",
     .layout = records(0, mapNameRecordBytes),
     .part = "map-name",
     .writeOrder = 13,
     .write = writeMapNamesLump},
    {.number = 28,
     .match = Suffix,
     .text = "MXS",
     .label = "ends MXS",
     .handler = records<&RPG::backdrops>,
     .recordSize = Backdrop::recordSize,
     .content = "backdrops",
     .layout = records(),
     .part = "backdrop",
     .writeOrder = 9,
     .write = writeBackdropsLump},
    {.number = 29,
     .match = Suffix,
     .text = "PAL",
     .label = "ends PAL",
     .handler = readPalettes,
     .recordSize = TuvoPalette::recordSize,
     .content = "palettes",
     .layout = records(paletteHeader),
     .part = "palette",
     .writeOrder = 7,
     .write = writePalettesLump},
    {.number = 30,
     .match = Suffix,
     .text = "PT0",
     .label = "ends PT0",
     .handler = records<&RPG::heroGraphics>,
     .recordSize = HeroGraphics::recordSize,
     .content = "hero battle sprites",
     .layout = records(),
     .part = "hero-sprite",
     .writeOrder = 26,
     .write = writeColumnsLump<&RPG::heroGraphics>},
    {.number = 31,
     .match = Suffix,
     .text = "PT1",
     .label = "ends PT1",
     .handler = enemyPictures<&RPG::smallEnemyGraphics, SmallEnemyPicture>,
     .recordSize = SmallEnemyPicture::recordSize,
     .content = "small enemy pictures",
     .layout = records(),
     .part = "small-enemy-picture",
     .writeOrder = 27,
     .write = writeColumnsLump<&RPG::smallEnemyGraphics>},
    {.number = 32,
     .match = Suffix,
     .text = "PT2",
     .label = "ends PT2",
     .handler = enemyPictures<&RPG::mediumEnemyGraphics, MediumEnemyPicture>,
     .recordSize = MediumEnemyPicture::recordSize,
     .content = "medium enemy pictures",
     .layout = records(),
     .part = "medium-enemy-picture",
     .writeOrder = 28,
     .write = writeColumnsLump<&RPG::mediumEnemyGraphics>},
    {.number = 33,
     .match = Suffix,
     .text = "PT3",
     .label = "ends PT3",
     .handler = enemyPictures<&RPG::largeEnemyGraphics, LargeEnemyPicture>,
     .recordSize = LargeEnemyPicture::recordSize,
     .content = "large enemy pictures",
     .layout = records(),
     .part = "large-enemy-picture",
     .writeOrder = 29,
     .write = writeColumnsLump<&RPG::largeEnemyGraphics>},
    {.number = 34,
     .match = Suffix,
     .text = "PT4",
     .label = "ends PT4",
     .handler = records<&RPG::walkabouts>,
     .recordSize = WalkaboutGraphics::recordSize,
     .content = "walkabout sprites",
     .layout = records(),
     .part = "walkabout",
     .writeOrder = 30,
     .write = writeColumnsLump<&RPG::walkabouts>},
    {.number = 35,
     .match = Suffix,
     .text = "SAY",
     .label = "ends SAY",
     .handler = records<&RPG::textboxes>,
     .recordSize = Textbox::recordSize,
     .content = "text boxes",
     .layout = records(),
     .part = "box",
     .writeOrder = 31,
     .write = writeRecordsLump<&RPG::textboxes>},
    {.number = 36,
     .match = Suffix,
     .text = "SHO",
     .label = "ends SHO",
     .handler = records<&RPG::shops>,
     .recordSize = Shop::recordSize,
     .content = "shops",
     .layout = records(),
     .part = "shop",
     .writeOrder = 32,
     .write = writeRecordsLump<&RPG::shops>},
    {.number = 37,
     .match = Suffix,
     .text = "TAP",
     .label = "ends TAP",
     .handler = readTileAnimations,
     .recordSize = MaptileNode::animationBytes,
     .content = "tile animations",
     .layout = records(),
     .part = "tile-animation",
     .writeOrder = 11,
     .write = writeTileAnimationsLump},
    {.number = 38,
     .match = Suffix,
     .text = "TIL",
     .label = "ends TIL",
     .handler = readTilesets,
     .recordSize = MaptileNode::pictureBytes,
     .content = "tilesets",
     .layout = records(),
     .part = "tileset",
     .writeOrder = 10,
     .write = writeTilesetsLump},
    {.number = 39,
     .match = Suffix,
     .text = "TMN",
     .label = "ends TMN",
     .handler = records<&RPG::tags>,
     .recordSize = Tag::recordSize,
     .content = "tag names",
     .layout = records(),
     .part = "tag",
     .writeOrder = 33,
     .write = writeRecordsLump<&RPG::tags>},
    {.number = 40,
     .match = Suffix,
     .text = "VEH",
     .label = "ends VEH",
     .handler = records<&RPG::vehicles>,
     .recordSize = Vehicle::recordSize,
     .content = "vehicles",
     .layout = records(),
     .part = "vehicle",
     .writeOrder = 34,
     .write = writeRecordsLump<&RPG::vehicles>},
}};

// Takes the ten ASCII digits, whatever the locale.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal number the name begins with (an optional sign and digits; 0 without digits), or -1
// when it lies outside the map numbers a name may carry.
int leadingMapNumber(std::string_view name) {
    std::size_t i = 0;
    bool negative = false;
    // A sign is passed over even when no digits follow: "+7.T" gives 7 and "-.T" gives 0.
    if (i < name.size() && (name[i] == '+' || name[i] == '-')) {
        negative = name[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    // Stops at the first character that is not a digit, so "12.T" gives 12 and "TITLE.T" gives 0.
    for (; i < name.size() && isDigit(name[i]); ++i) {
        value = value * 10 + (name[i] - '0');
        // Tested after each digit, so the value is within the limit before it is multiplied again
        // and a long run of digits cannot overflow it.
        if (value > maxMapNumber) {
            return -1;
        }
    }
    // Minus zero is still map 0: "-0.T" is accepted, "-3.T" is not.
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
        // No dot is asked for: "GAME.GEN" and "MYGEN" both match the GEN row.
        return n >= 3 && name.ends_with(rule.text) ? 0 : -1;
    case MapDigits:
        // The length is tested first, since n - 3 would wrap around on a shorter name. "GAME.T05"
        // gives 0 * 10 + 5 = 5; two digits reach maps 0 to 99.
        if (n >= 3 && name[n - 3] == rule.text[0] && isDigit(name[n - 2]) && isDigit(name[n - 1])) {
            return (name[n - 2] - '0') * 10 + (name[n - 1] - '0');
        }
        return -1;
    case MapNumbered:
        // The letter is at the end but the number at the front. A number out of range comes back
        // as -1, which counts as no match, so the rows below are still tried.
        if (n >= 3 && name[n - 2] == '.' && name[n - 1] == rule.text[0]) {
            return leadingMapNumber(name);
        }
        return -1;
    case MapNames:
        // The bare name has two characters and is tested apart from the length rule. The row's
        // text is not consulted here, so a change to it would alter the written name but not this
        // match.
        return name == "MN" || (n >= 3 && name.ends_with(".MN")) ? 0 : -1;
    }
    return -1;
}

// MapNames is left out: that lump holds names of maps, but its own name carries no map number.
bool takesMap(NameMatch match) {
    return match == MapDigits || match == MapNumbered;
}

} // namespace

int mapRecordSize(const RPG& rpg) {
    constexpr int standard = Map::headerRecordSize;
    // Without a BINSIZE table the header's own length is used.
    auto size =
        static_cast<short>(rpg.binsize ? rpg.binsize->getBinSize(Binsize::MAP_DATA) : standard);
    // A size that is zero or negative as a short falls back to the standard one, because records
    // of such a length could not be stepped through.
    return size > 0 ? size : standard;
}

// Gives the same rows as lumpKinds. A span does not convert between element types, so DispatchRule
// and LumpKind have to remain names of one type.
std::span<const DispatchRule> dispatchRules() {
    return rules;
}

std::span<const LumpKind> lumpKinds() {
    return rules;
}

const LumpKind* lumpKind(int number) {
    // Row numbers start at 1 and follow the table's order, so number 5, the GEN row, is rules[4].
    // A row added out of order would make this return the wrong kind. Numbers outside the table, 0
    // included, give null.
    return number >= 1 && number <= static_cast<int>(rules.size())
               ? &rules[static_cast<std::size_t>(number - 1)]
               : nullptr;
}

bool isPerMap(const LumpKind& kind) {
    // Judged by the form of the name: MAP and MN lumps, whose records are spread over the maps, do
    // not count as per-map.
    return takesMap(kind.match);
}

std::span<const LumpKind* const> writtenKinds() {
    // Built on the first call and kept until the program ends, so the span returned below stays
    // valid. The pointers lead into the constant table.
    static const auto order = [] {
        std::vector<const LumpKind*> kinds;
        for (const auto& kind : rules) {
            // Zero marks a kind that is read but not written: the six rows of the N.T form, which
            // leaves 34 of the 40.
            if (kind.writeOrder > 0) {
                kinds.push_back(&kind);
            }
        }
        // The write orders 1 to 34 are all different, so the result is fixed even though std::sort
        // may swap equal elements. A new row needs an order of its own.
        std::sort(kinds.begin(), kinds.end(),
                  [](auto* a, auto* b) { return a->writeOrder < b->writeOrder; });
        return kinds;
    }();
    return order;
}

const LumpKind* writtenKind(std::string_view part) {
    for (const auto& kind : rules) {
        // Two rows may share a part: "tilemap" belongs to both T## and N.T. Asking for a write
        // order picks the one that is written, here T##.
        if (kind.writeOrder > 0 && kind.part == part) {
            return &kind;
        }
    }
    return nullptr;
}

std::string writtenLumpName(const LumpKind& kind, const std::string& prefix) {
    // Names matched whole, such as BROWSE.TXT, carry no prefix, so the loader finds them whatever
    // the archive is called.
    if (kind.match == Whole) {
        return std::string(kind.text);
    }
    // Prefix "GAME" gives "GAME.GEN". For a per-map kind the text is one letter, so the result is
    // "GAME.T", without the two map digits.
    return prefix + "." + std::string(kind.text);
}

RuleMatch findRule(std::string_view name) {
    for (const auto& rule : rules) {
        // Zero is a match here, being either map 0 or the answer of a rule without a map; a
        // negative result moves on to the next row.
        int map = matchRule(rule, name);
        if (map >= 0) {
            // The 0 from a rule without a map becomes -1, so that it cannot be taken for map 0:
            // "GAME.T00" gives map 0, "GAME.DT0" gives -1.
            return {&rule, takesMap(rule.match) ? map : -1};
        }
    }
    return {};
}

std::string_view dispatchRuleLabel(int number) {
    for (const auto& rule : rules) {
        // Compares the stored numbers and so does not depend on the order of the rows, as lumpKind
        // does. An unknown number gives an empty label.
        if (rule.number == number) {
            return rule.label;
        }
    }
    return {};
}
