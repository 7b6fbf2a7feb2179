#include "data/record_parts.hpp"

#include "data/archive_writer.hpp"
#include "data/door_lumps.hpp"
#include "data/rpg.hpp"
#include "io/parallel_for.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace {

using Bytes = RecordPart::Bytes;
using Span = std::span<const unsigned char>;

template <class Write> Bytes image(Write write) {
    Lump lump = Lump::inMemory();
    write(lump);
    return lump.takeBytes();
}

// A reader over `bytes` whose block is the whole image (the tilemap reader takes its layer
// count from the block size).
template <class Read> void fromImage(Span bytes, Read read) {
    Lump lump = Lump::fromBytes(bytes);
    lump.setAlignment(static_cast<std::int64_t>(bytes.size()));
    read(lump);
}

// --- Lists of records --------------------------------------------------------------------------

// A list part: `Access::list(rpg, map)` gives the list, `Codec` makes, writes and reads one
// record. New records are read from an all-zero image so that every field is defined.
template <class Access, class Codec> struct ListPart {
    static std::size_t count(const RPG& rpg, int map) {
        return Access::list(const_cast<RPG&>(rpg), map).size();
    }
    static void decode(RPG& rpg, int map, std::size_t index, Span bytes) {
        if constexpr (requires { Codec::readWhole; }) {
            // A whole image sets every field: read into the record there is (nothing else is
            // kept in it), not cleared first, so that megabytes of records read side by side
            // are not held twice.
            if (bytes.size() >= static_cast<std::size_t>(Codec::size)) {
                auto& record = Access::list(rpg, map)[index];
                if (!record) {
                    record = Codec::makeToFill();
                }
                Codec::readWhole(bytes.first<Codec::size>(), *record);
                return;
            }
        }
        auto record = Codec::make();
        fromImage(bytes, [&](Lump& lump) { Codec::read(lump, *record); });
        Access::list(rpg, map)[index] = std::move(record);
    }
    static void resize(RPG& rpg, int map, std::size_t n) {
        auto& list = Access::list(rpg, map);
        std::size_t old = list.size();
        list.resize(n);
        const Bytes zeros(static_cast<std::size_t>(Codec::size), 0);
        for (std::size_t i = old; i < n; ++i) {
            decode(rpg, map, i, zeros);
        }
    }
    static Bytes encode(RPG& rpg, int map, std::size_t index) {
        return image([&](Lump& lump) { Codec::write(lump, *Access::list(rpg, map)[index]); });
    }
    static Span contents(RPG& rpg, int map, std::size_t index) {
        return Codec::contents(*Access::list(rpg, map)[index]);
    }
    static RecordPart part(std::string_view name) {
        RecordPart part{name, Access::perMap, count, resize, encode, decode, Codec::size};
        if constexpr (requires { Codec::contents; }) {
            part.contents = contents;
        }
        return part;
    }
};

template <auto Member> struct Global {
    static constexpr bool perMap = false;
    static auto& list(RPG& rpg, int) { return rpg.*Member; }
};

// Records with a reader and a writer that mirror each other; an image of `Size` bytes is a new
// record (0 for records without a fixed size).
template <class T, int Size = T::recordSize> struct Plain {
    static constexpr int size = Size;
    static std::unique_ptr<T> make() { return std::make_unique<T>(); }
    static void write(Lump& lump, T& record) { lump << record; }
    static void read(Lump& lump, T& record) { lump >> record; }
};

// Sprites: the column-packed writer is the mirror of their reader.
template <class T, int Size = T::recordSize> struct Sprites : Plain<T, Size> {
    static void write(Lump& lump, T& record) { writeColumnPacked(lump, record); }
};

template <class Record> struct EnemyPicture : Sprites<PaletteGraphics, Record::recordSize> {
    static std::unique_ptr<PaletteGraphics> make() {
        return std::make_unique<PaletteGraphics>(Record::side, Record::side);
    }
};

struct BackdropCodec : Plain<Backdrop> {
    static void write(Lump& lump, Backdrop& record) { writeBackdrop(lump, record); }
    // The planar image holds each pixel once.
    static Span contents(const Backdrop& record) { return record.pixels; }
    static std::unique_ptr<Backdrop> makeToFill() {
        return std::make_unique<Backdrop>(Backdrop::ToFill{});
    }
    static void readWhole(std::span<const unsigned char, size> planar, Backdrop& record) {
        readBackdrop(planar, record);
    }
};

struct NPCs {
    static constexpr bool perMap = true;
    static auto& list(RPG& rpg, int map) { return mapOf(rpg, map).npcs; }
};

// A tileset's picture; a tileset that no picture lump filled has no tiles, and no image.
struct Tilesets {
    static auto& list(RPG& rpg, int) { return rpg.tilesets.nodes; }
};
struct TilesetPicture : Plain<MaptileNode, 0> {
    static void write(Lump& lump, MaptileNode& node) {
        if (!node.tiles.empty()) {
            lump << node;
        }
    }
    static void read(Lump& lump, MaptileNode& node) {
        if (lump.bytesLeft() > 0) {
            lump >> node;
        }
    }
};

// --- Optional and fixed records ----------------------------------------------------------------

template <auto Member, class Codec> struct OptionalPart {
    static std::size_t count(const RPG& rpg, int) { return (rpg.*Member) ? 1 : 0; }
    static void decode(RPG& rpg, int, std::size_t, Span bytes) {
        auto record = Codec::make(bytes);
        fromImage(bytes, [&](Lump& lump) { Codec::read(lump, *record); });
        rpg.*Member = std::move(record);
    }
    static void resize(RPG& rpg, int map, std::size_t n) {
        if (n == 0) {
            (rpg.*Member).reset();
        } else if (!(rpg.*Member)) {
            decode(rpg, map, 0, Bytes(static_cast<std::size_t>(Codec::size), 0));
        }
    }
    static Bytes encode(RPG& rpg, int, std::size_t) {
        return image([&](Lump& lump) { Codec::write(lump, *(rpg.*Member)); });
    }
    static RecordPart part(std::string_view name, bool whole = false) {
        return {name, false, count, resize, encode, decode, Codec::size, whole, false};
    }
};

template <class T, int Size = T::recordSize> struct Made : Plain<T, Size> {
    static std::unique_ptr<T> make(Span) { return std::make_unique<T>(); }
};

struct FontCodec : Made<Font> {
    static void write(Lump& lump, Font& font) { writeFontColumns(lump, font); }
};

// The table's length is the image's: the loader sizes it by the lump.
struct BinsizeCodec : Plain<Binsize, 0> {
    static std::unique_ptr<Binsize> make(Span bytes) {
        return std::make_unique<Binsize>(static_cast<short>(bytes.size()));
    }
};

// The archive name is read from its own bytes, as the loader does.
struct ArchinymCodec : Made<Archinym, 2> {
    static void read(Lump& lump, Archinym& record) {
        auto bytes = lump.readBlock(static_cast<int>(lump.bytesLeft()));
        Lump text = Lump::fromBytes(bytes);
        text >> record;
    }
};

// A part every database (or every map) holds exactly once.
template <class Access> struct FixedPart {
    static std::size_t count(const RPG&, int) { return 1; }
    static void resize(RPG&, int, std::size_t) {}
    static Bytes encode(RPG& rpg, int map, std::size_t) {
        return image([&](Lump& lump) { Access::write(lump, rpg, map); });
    }
    static void decode(RPG& rpg, int map, std::size_t, Span bytes) {
        fromImage(bytes, [&](Lump& lump) { Access::read(lump, rpg, map); });
    }
    static RecordPart part(std::string_view name, int size) {
        return {name, Access::perMap, count, resize, encode, decode, size, false, false};
    }
};

struct General {
    static constexpr bool perMap = false;
    static void write(Lump& lump, RPG& rpg, int) { lump << rpg.general; }
    static void read(Lump& lump, RPG& rpg, int) { lump >> rpg.general; }
};

struct MapHeader {
    static constexpr bool perMap = true;
    static void write(Lump& lump, RPG& rpg, int map) { lump << mapOf(rpg, map); }
    static void read(Lump& lump, RPG& rpg, int map) { lump >> mapOf(rpg, map); }
};

struct MapName {
    static constexpr bool perMap = true;
    static void write(Lump& lump, RPG& rpg, int map) {
        lump.writeVSTRbb(mapOf(rpg, map).name, mapNameRecordBytes);
    }
    static void read(Lump& lump, RPG& rpg, int map) {
        lump.readVSTRbb(mapOf(rpg, map).name, mapNameRecordBytes);
    }
};

// A layer that no lump filled has no image.
template <auto Member> struct MapLayer {
    static constexpr bool perMap = true;
    static void write(Lump& lump, RPG& rpg, int map) {
        auto& layer = mapOf(rpg, map).*Member;
        if (layer.width > 0 || layer.height > 0) {
            lump << layer;
        }
    }
    static void read(Lump& lump, RPG& rpg, int map) {
        auto& layer = mapOf(rpg, map).*Member;
        layer = Layer();
        if (lump.bytesLeft() > 0) {
            lump >> layer;
        }
    }
};

struct MapTiles {
    static constexpr bool perMap = true;
    static void write(Lump& lump, RPG& rpg, int map) {
        Tilemap& tilemap = mapOf(rpg, map).tilemap;
        if (tilemap.base.width > 0 || tilemap.base.height > 0) {
            writeTilemap(lump, tilemap);
        }
    }
    static void read(Lump& lump, RPG& rpg, int map) {
        Tilemap& tilemap = mapOf(rpg, map).tilemap;
        tilemap = Tilemap();
        if (lump.bytesLeft() > 0) {
            lump >> tilemap;
        }
    }
};

struct Placements {
    static constexpr bool perMap = true;
    static void write(Lump& lump, RPG& rpg, int map) {
        NPCLocationList& list = mapOf(rpg, map).npcLocations;
        if (list.size() > 0) {
            writePlacements(lump, list);
        }
    }
    static void read(Lump& lump, RPG& rpg, int map) {
        NPCLocationList& list = mapOf(rpg, map).npcLocations;
        list.locations.clear();
        if (lump.bytesLeft() > 0) {
            lump >> list;
        }
    }
};

// Reads into a copy of the map's doors and keeps it only when it holds a door: a table that
// was never written to takes no room, and most maps a lump merely names have no doors.
template <class Read> void readDoors(RPG& rpg, int map, Read read) {
    DoorTable& table = mapOf(rpg, map).doors;
    DoorTable::Doors doors;
    std::copy(std::as_const(table).begin(), std::as_const(table).end(), doors.begin());
    read(doors);
    const bool none =
        std::all_of(doors.begin(), doors.end(), [](const auto& d) { return d == DoorLocation(); });
    if (table.filled() || !none) {
        std::copy(doors.begin(), doors.end(), table.begin());
    }
}

// Column, row and enabled flag of each of the 100 doors in turn: the part's own image, not the door
// locations lump's layout (three arrays of 100 words, the rows stored plus one).
struct DoorPlaces {
    static constexpr bool perMap = true;
    static void write(Lump& lump, RPG& rpg, int map) {
        for (const auto& door : std::as_const(mapOf(rpg, map).doors)) {
            lump << door.getX() << door.getY() << static_cast<short>(door.isEnabled());
        }
    }
    static void read(Lump& lump, RPG& rpg, int map) {
        readDoors(rpg, map, [&](DoorTable::Doors& doors) {
            for (auto& door : doors) {
                short x = 0, y = 0, enabled = 0;
                lump >> x >> y >> enabled;
                door.setX(x);
                door.setY(y);
                door.setEnabled(enabled != 0);
            }
        });
    }
};

// Every door's links: a count, then four numbers a link.
struct DoorLinks {
    static constexpr bool perMap = true;
    static void write(Lump& lump, RPG& rpg, int map) {
        for (const auto& door : std::as_const(mapOf(rpg, map).doors)) {
            lump << static_cast<short>(door.links.size());
            for (const auto& link : door.links) {
                lump << link.destDoor << link.destMap << link.extra1 << link.extra2;
            }
        }
    }
    static void read(Lump& lump, RPG& rpg, int map) {
        readDoors(rpg, map, [&](DoorTable::Doors& doors) {
            for (auto& door : doors) {
                door.links.clear();
                short count = 0;
                lump >> count;
                for (short k = 0; k < count && lump.bytesLeft() > 0; ++k) {
                    DoorLink link;
                    lump >> link.destDoor >> link.destMap >> link.extra1 >> link.extra2;
                    door.links.push_back(link);
                }
            }
        });
    }
};

// The maps themselves: how many there are.
struct MapCount {
    static std::size_t count(const RPG& rpg, int) { return rpg.maps.getSize(); }
    static void resize(RPG& rpg, int, std::size_t n) {
        if (n < rpg.maps.maps.size()) {
            rpg.maps.maps.resize(n);
        } else if (n > 0) {
            rpg.maps[static_cast<unsigned>(n - 1)];
        }
    }
    static Bytes encode(RPG&, int, std::size_t) { return {}; }
    static void decode(RPG&, int, std::size_t, Span) {}
};

struct TileAnimations {
    static constexpr int size = MaptileNode::animationBytes;
    static std::unique_ptr<MaptileNode> make() { return std::make_unique<MaptileNode>(); }
    static void write(Lump& lump, MaptileNode& node) {
        lump << node.animations[0] << node.animations[1];
    }
    static void read(Lump& lump, MaptileNode& node) {
        lump >> node.animations[0] >> node.animations[1];
    }
};

// Tile animations live in the tilesets: decoding one keeps the tileset's picture.
struct TileAnimationPart : ListPart<Tilesets, TileAnimations> {
    static void decode(RPG& rpg, int, std::size_t index, Span bytes) {
        auto& node = *rpg.tilesets.nodes[index];
        fromImage(bytes, [&](Lump& lump) { TileAnimations::read(lump, node); });
    }
    static void resize(RPG& rpg, int map, std::size_t n) {
        auto& nodes = rpg.tilesets.nodes;
        std::size_t old = nodes.size();
        nodes.resize(n);
        for (std::size_t i = old; i < n; ++i) {
            nodes[i] = std::make_unique<MaptileNode>();
        }
        (void)map;
    }
    static RecordPart part(std::string_view name) {
        return {name, false, count, resize, encode, decode, TileAnimations::size};
    }
};

struct TilesetPart : ListPart<Tilesets, TilesetPicture> {
    static void decode(RPG& rpg, int, std::size_t index, Span bytes) {
        auto& node = rpg.tilesets.nodes[index];
        if (!node) {
            node = std::make_unique<MaptileNode>();
        }
        node->tiles.clear();
        fromImage(bytes, [&](Lump& lump) { TilesetPicture::read(lump, *node); });
    }
    static void resize(RPG& rpg, int map, std::size_t n) { TileAnimationPart::resize(rpg, map, n); }
    static RecordPart part(std::string_view name) {
        return {name, false, count, resize, encode, decode, 0};
    }
};

const std::vector<RecordPart>& parts() {
    static const std::vector<RecordPart> all = {
        {"map", false, MapCount::count, MapCount::resize, MapCount::encode, MapCount::decode, 0,
         false, false},
        FixedPart<MapHeader>::part("map-header", Map::headerRecordSize),
        FixedPart<MapName>::part("map-name", mapNameRecordBytes),
        FixedPart<MapTiles>::part("tilemap", 0),
        FixedPart<MapLayer<&Map::passability>>::part("passability", 0),
        FixedPart<MapLayer<&Map::zones>>::part("zones", 0),
        ListPart<NPCs, Plain<NPC>>::part("npc"),
        FixedPart<Placements>::part("placements", 0),
        FixedPart<DoorPlaces>::part("door-places", doorLocationRecordBytes),
        FixedPart<DoorLinks>::part("door-links", 2 * Map::doorCount),
        OptionalPart<&RPG::archinym, ArchinymCodec>::part("archinym", true),
        OptionalPart<&RPG::browse, Made<Browse>>::part("browse"),
        OptionalPart<&RPG::binsize, BinsizeCodec>::part("binsize"),
        ListPart<Global<&RPG::defPasses>, Plain<DefPass>>::part("defpass"),
        FixedPart<General>::part("general", generalDataBytes),
        OptionalPart<&RPG::masterPalette, Made<MasterPalette>>::part("master-palette"),
        ListPart<Global<&RPG::palettes>, Plain<TuvoPalette>>::part("palette"),
        OptionalPart<&RPG::font, FontCodec>::part("font"),
        ListPart<Global<&RPG::backdrops>, BackdropCodec>::part("backdrop"),
        TilesetPart::part("tileset"),
        TileAnimationPart::part("tile-animation"),
        ListPart<Global<&RPG::heroes>, Plain<Hero>>::part("hero"),
        ListPart<Global<&RPG::enemies>, Plain<Enemy>>::part("enemy"),
        ListPart<Global<&RPG::formationSets>, Plain<EnemyFormationSet>>::part("formation-set"),
        ListPart<Global<&RPG::formations>, Plain<EnemyFormation>>::part("formation"),
        ListPart<Global<&RPG::items>, Plain<Item>>::part("item"),
        ListPart<Global<&RPG::heroGraphics>, Sprites<HeroGraphics>>::part("hero-sprite"),
        ListPart<Global<&RPG::smallEnemyGraphics>, EnemyPicture<SmallEnemyPicture>>::part(
            "small-enemy-picture"),
        ListPart<Global<&RPG::mediumEnemyGraphics>, EnemyPicture<MediumEnemyPicture>>::part(
            "medium-enemy-picture"),
        ListPart<Global<&RPG::largeEnemyGraphics>, EnemyPicture<LargeEnemyPicture>>::part(
            "large-enemy-picture"),
        ListPart<Global<&RPG::walkabouts>, Sprites<WalkaboutGraphics>>::part("walkabout"),
        ListPart<Global<&RPG::textboxes>, Plain<Textbox>>::part("box"),
        ListPart<Global<&RPG::shops>, Plain<Shop>>::part("shop"),
        ListPart<Global<&RPG::tags>, Plain<Tag>>::part("tag"),
        ListPart<Global<&RPG::vehicles>, Plain<Vehicle>>::part("vehicle"),
    };
    return all;
}

std::string describe(const RecordPart& part, int map, std::size_t index) {
    std::string where(part.name);
    if (part.perMap) {
        where = "map " + std::to_string(map) + " " + where;
    }
    return part.indexed ? where + " " + std::to_string(index) : where;
}

// The first difference within one part of the two databases (for a per-map part, of one map).
std::string partDifference(const RecordPart& part, RPG& a, RPG& b, int map) {
    std::size_t countA = part.count(a, map);
    std::size_t countB = part.count(b, map);
    std::string scope = part.perMap ? "map " + std::to_string(map) + " " : "";
    if (countA != countB) {
        return scope + std::string(part.name) + ": " + std::to_string(countA) + " against " +
               std::to_string(countB);
    }
    for (std::size_t i = 0; i < countA; ++i) {
        Bytes x = part.encode(a, map, i);
        Bytes y = part.encode(b, map, i);
        if (x == y) {
            continue;
        }
        std::size_t at = 0;
        while (at < x.size() && at < y.size() && x[at] == y[at]) {
            ++at;
        }
        return describe(part, map, i) + " differs at byte " + std::to_string(at);
    }
    return {};
}

} // namespace

std::span<const RecordPart> recordParts() {
    return parts();
}

const RecordPart* findRecordPart(std::string_view name) {
    for (const RecordPart& part : parts()) {
        if (part.name == name) {
            return &part;
        }
    }
    return nullptr;
}

std::string firstDifference(RPG& a, RPG& b) {
    for (const RecordPart& part : parts()) {
        if (!part.perMap) {
            if (std::string d = partDifference(part, a, b, 0); !d.empty()) {
                return d;
            }
            continue;
        }
        for (unsigned m = 0; m < a.maps.getSize() && m < b.maps.getSize(); ++m) {
            // A number neither has a map for is empty in both: asking would create the maps.
            if (!a.maps.described(m) && !b.maps.described(m)) {
                continue;
            }
            if (std::string d = partDifference(part, a, b, static_cast<int>(m)); !d.empty()) {
                return d;
            }
        }
    }
    // What reading leaves behind beyond the bytes: where each animation pattern stands.
    for (std::size_t t = 0; t < a.tilesets.size() && t < b.tilesets.size(); ++t) {
        if (a.tilesets.nodes[t]->animations != b.tilesets.nodes[t]->animations) {
            return "tile-animation " + std::to_string(t) + " stands elsewhere";
        }
    }
    return {};
}

namespace {

// A fingerprint of `bytes` for comparing two databases in one process: four lanes of words,
// each mixed by a step that gives another lane for another word, so that one differing word
// always shows, and a record of megabytes is taken several times faster than by std::hash.
std::uint64_t fingerprint(std::span<const unsigned char> bytes) {
    constexpr std::uint64_t odd = 0x9E3779B97F4A7C15ULL;
    std::array<std::uint64_t, 4> lanes{odd, odd + 1, odd + 2, odd + 3};
    auto mix = [](std::uint64_t lane, std::uint64_t word) {
        lane = (lane ^ word) * odd;
        return lane ^ (lane >> 29);
    };
    const unsigned char* p = bytes.data();
    std::size_t i = 0;
    for (; i + 32 <= bytes.size(); i += 32) {
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint64_t word;
            std::memcpy(&word, p + i + 8 * k, sizeof word);
            lanes[k] = mix(lanes[k], word);
        }
    }
    for (; i < bytes.size(); ++i) {
        lanes[i % 4] = mix(lanes[i % 4], p[i] | std::uint64_t{0x100});
    }
    std::uint64_t h = mix(odd, bytes.size());
    for (std::uint64_t lane : lanes) {
        h = mix(h, lane);
    }
    return h;
}

class PrintHash {
  public:
    void add(std::span<const unsigned char> bytes) { mix(fingerprint(bytes)); }
    void mix(std::uint64_t print) { value = (value ^ print) * 0x100000001b3ULL; }
    template <class T> void addNumber(T number) {
        add({reinterpret_cast<const unsigned char*>(&number), sizeof number});
    }
    std::uint64_t value = 0xcbf29ce484222325ULL;
};

std::uint64_t partPrint(const RecordPart& part, RPG& rpg, int map) {
    PrintHash hash;
    const std::size_t count = part.count(rpg, map);
    hash.addNumber(count);
    if (part.contents) {
        // Records of their own bytes are megabytes at times: fingerprinted side by side, and
        // taken in order.
        std::vector<std::pair<std::size_t, std::uint64_t>> prints(count);
        const std::size_t bytes = count ? count * part.contents(rpg, map, 0).size() : 0;
        forEachIndex(count, bytes, [&](std::size_t i) {
            const Span own = part.contents(rpg, map, i);
            prints[i] = {own.size(), fingerprint(own)};
        });
        for (const auto& [size, print] : prints) {
            hash.addNumber(size);
            hash.mix(print);
        }
        return hash.value;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Bytes encoded = part.encode(rpg, map, i);
        hash.addNumber(encoded.size());
        hash.add(encoded);
    }
    return hash.value;
}

} // namespace

std::vector<std::uint64_t> databasePrint(RPG& rpg) {
    std::vector<std::uint64_t> print;
    for (const RecordPart& part : parts()) {
        if (!part.perMap) {
            print.push_back(partPrint(part, rpg, 0));
        }
    }
    // One hash a map, of all of its parts: a game may have tens of thousands of maps.
    print.reserve(print.size() + rpg.maps.getSize() + rpg.tilesets.nodes.size());
    for (unsigned m = 0; m < rpg.maps.getSize(); ++m) {
        PrintHash hash;
        // Asking a number without a map would make one.
        for (const RecordPart& part : parts()) {
            if (part.perMap && rpg.maps.described(m)) {
                hash.addNumber(partPrint(part, rpg, static_cast<int>(m)));
            }
        }
        print.push_back(hash.value);
    }
    for (const auto& node : rpg.tilesets.nodes) {
        PrintHash hash;
        for (const TileAnimationPattern& pattern : node->animations) {
            hash.addNumber(pattern.currentTile);
            hash.addNumber(pattern.step);
            hash.addNumber(pattern.wait);
        }
        print.push_back(hash.value);
    }
    return print;
}
