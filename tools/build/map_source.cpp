#include "source_parsers.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace {

// What one legend character puts into a map cell, as written and, once every source has been
// read, as the tilemap and passability values.
struct LegendEntry {
    SourceLine line;
    int animation = 0;            // 1 or 2 for "anim 1|2"
    unsigned char addedWalls = 0; // the legend's additions to the tile's own walls
    unsigned char tile = 0;       // the tilemap value: a tile, or an animated tile 160..255
    unsigned char walls = 0;      // the tile's own walls and the legend's additions
};

// The rows of one layer section, and where they start for errors.
struct LayerRows {
    SourcePlace first;
    std::vector<std::string_view> rows; // views of their lines, in the text the build keeps
    std::vector<int> columns;           // where each row starts on its line
    bool written = false;               // its keyword line is there (its rows may have gone wrong)

    bool given() const { return !rows.empty(); }
    char at(int x, int y) const {
        return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }
    SourcePlace cellPlace(int x, int y) const {
        return {first.file, first.line + y, columns[static_cast<std::size_t>(y)] + x};
    }
};

// The map being read: its record and what its sections have declared so far. The layers are
// built from it once every source has been read; the cursor is used only while reading.
struct MapReading {
    MapReading(GameBuild& game, Map& map, SourceCursor& cursor, std::string id)
        : game(game), map(map), cursor(cursor), id(std::move(id)) {}

    GameBuild& game;
    Map& map;
    SourceCursor& cursor;
    std::string id;
    int width = 0;
    int height = 0;
    std::map<char, LegendEntry> legend;
    // The set each zone uses, and where the zone is declared.
    std::map<char, SourceLine> zoneOfChar;
    LayerRows ground, middle, overhead, zones;
    int doors = 0;
    bool inLegend = false;
    bool sizeFailed = false;     // the size line was wrong, which is reported already
    std::set<char> brokenLegend; // characters whose legend line was wrong

    void needSize(const SourceLine& line) const {
        if (width == 0 && sizeFailed) {
            throw AlreadyReported();
        }
        if (width == 0) {
            line.fail("'size WIDTH HEIGHT' must come before the map's layers");
        }
    }
};

constexpr WordChoice legendOptions[] = {{"anim", 0}, {"walls", 1}, {"front", 2}};

// The first word of a legend or zone line: one character that grid rows can hold. `rest`
// names what follows it, for the hint on quoting.
char gridCharacter(const SourceLine& line, std::size_t at, const std::string& rest) {
    std::size_t first = line.text.find_first_not_of(" \t");
    if (at == 0 && first != std::string::npos && line.text[first] == '|') {
        line.fail("a legend line that starts with | is a text line: write the character in "
                  "quotes, \"|\" " +
                  rest);
    }
    const std::string& key = line.word(at);
    if (key.size() != 1 || key[0] <= ' ' || key[0] > '~') {
        line.failAt(at, "a grid character is one printable character other than a space; not '" +
                            key + "'");
    }
    if (key == ".") {
        line.failAt(at, "'.' marks an empty cell and cannot stand for anything else");
    }
    return key[0];
}

// "'C' is not in the legend", with a hint where the character is the comment character;
// `quoted` shows how to declare it.
[[noreturn]] void notDeclared(const SourcePlace& place, char c, const std::string& what,
                              const std::string& quoted) {
    std::string message = std::string("'") + c + "' is not " + what;
    if (c == '#') {
        message += "; # starts a comment, so write it in quotes: " + quoted;
    }
    place.fail(message);
}

void readLegendEntry(MapReading& m, const SourceLine& line) {
    const std::string key(1, gridCharacter(line, 0, "TILE"));
    if (m.legend.count(key[0])) {
        line.fail("'" + key + "' is already in the legend");
    }
    LegendEntry entry;
    entry.line = line;
    line.word(1);
    for (std::size_t at = 2; at < line.words.size();) {
        if (chooseWord(line, at, legendOptions, "a legend option") == 0) {
            entry.animation = line.number(at + 1, 1, 2);
            at += 2;
        } else {
            entry.addedWalls |= readWallOptions(line, at);
        }
    }
    m.legend[key[0]] = entry;
}

// The tile a legend entry names, its walls and, for an animated tile, its place in the pattern.
void resolveLegendEntry(GameBuild& game, LegendEntry& entry) {
    const SourceLine& line = entry.line;
    int tile = game.symbols.require(SymbolKind::Tile, line.word(1), line.wordPlace(1));
    entry.tile = static_cast<unsigned char>(tile);
    entry.walls = static_cast<unsigned char>(game.tileWalls[static_cast<std::size_t>(tile)] |
                                             entry.addedWalls);
    int which = entry.animation;
    if (which == 0) {
        return;
    }
    if (game.animationPlace[static_cast<std::size_t>(which - 1)].line == 0) {
        // The tile is shown as it is.
        game.warn(line.place, "animation " + std::to_string(which) + " is not defined, so tile '" +
                                  line.word(1) + "' will not move");
        return;
    }
    int start = game.tileset().animations[static_cast<std::size_t>(which - 1)].startTile;
    int offset = tile - start;
    if (offset < 0 || offset >= 48) {
        line.failAt(1, "tile '" + line.word(1) + "' is not within 48 tiles after animation " +
                           std::to_string(which) + "'s start");
    }
    entry.tile = static_cast<unsigned char>(160 + 48 * (which - 1) + offset);
}

void readLayerRows(MapReading& m, const SourceLine& line, LayerRows& layer) {
    SourceCursor& cursor = m.cursor;
    layer.written = true;
    m.needSize(line);
    if (layer.given()) {
        line.fail("the map already has its '" + line.word(0) + "' layer");
    }
    layer.first = cursor.here();
    layer.rows = cursor.takeRows(m.height, m.width, "layer '" + line.word(0) + "'",
                                 "the map's size needs", &layer.columns);
}

// door NAME X Y to MAP DOOR: stepping on (X, Y) leads to that door of that map.
void readDoor(MapReading& m, const SourceLine& line) {
    if (line.word(4) != "to") {
        line.failAt(4, "expected 'door NAME X Y to MAP DOOR'");
    }
    if (m.doors == Map::doorCount) {
        line.fail("a map has at most 100 doors");
    }
    // Named before the rest is read, so that a mistake in it does not make the doors that lead
    // here unknown as well.
    int number = m.doors++;
    m.game.symbols.define(SymbolKind::Door, m.id + "/" + line.word(1), number, line.place);
    m.needSize(line);
    DoorLocation& door = m.map.doors[static_cast<std::size_t>(number)];
    door.setX(static_cast<short>(line.number(2, 0, m.width - 1)));
    door.setY(static_cast<short>(line.number(3, 0, m.height - 1)));
    door.setEnabled(true);
    door.links.emplace_back();
    DoorLink* link = &door.links.back();
    m.game.doorPlaces.back().push_back({line.word(1), line.place});
    m.game.symbols.later(SymbolKind::Map, line.word(5), line.wordPlace(5),
                         [link](int map) { link->destMap = static_cast<short>(map); });
    m.game.symbols.later(SymbolKind::Door, line.word(5) + "/" + line.word(6), line.wordPlace(6),
                         [link](int d) { link->destDoor = static_cast<short>(d); });
}

// Characters told once each as not declared: (layer, character), the zones as layer 3.
using Undeclared = std::set<std::pair<int, char>>;

// Resolves every legend entry; the characters of those that went wrong, whose cells are left
// empty (the entry's mistake is reported).
std::set<char> resolveLegend(MapReading& m) {
    std::set<char> failed;
    for (auto& item : m.legend) {
        // A named variable, not a structured binding: a lambda may not capture one in C++20.
        auto& entry = item.second;
        if (!m.game.attempt([&] { resolveLegendEntry(m.game, entry); })) {
            failed.insert(item.first);
        }
    }
    return failed;
}

void sizeTileLayers(MapReading& m) {
    const int upper = m.overhead.given() ? 2 : (m.middle.given() ? 1 : 0);
    Tilemap& tilemap = m.map.tilemap;
    tilemap.base.resize(static_cast<short>(m.width), static_cast<short>(m.height));
    tilemap.upperLayerCount = upper;
    tilemap.upperLayers.assign(static_cast<std::size_t>(upper * m.width * m.height), 0);
    m.map.passability.resize(static_cast<short>(m.width), static_cast<short>(m.height));
}

// The tile of `entry` into cell `cell` of tile layer `layer`, and its walls.
void placeTile(MapReading& m, int layer, std::size_t cell, const LegendEntry& entry) {
    Tilemap& tilemap = m.map.tilemap;
    unsigned char& walls = m.map.passability.cells[cell];
    if (layer == 0) {
        tilemap.base.cells[cell] = entry.tile;
        walls = entry.walls;
        return;
    }
    tilemap.upperLayers[static_cast<std::size_t>((layer - 1) * m.width * m.height) + cell] =
        entry.tile;
    // What stands on the ground decides: a bridge makes water passable.
    walls = layer == 1 ? entry.walls : static_cast<unsigned char>(walls | entry.walls);
}

void fillTileLayer(MapReading& m, int layer, const LayerRows& rows, const std::set<char>& failed,
                   Undeclared& undeclared) {
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            char c = rows.at(x, y);
            if (c == '.' && layer > 0) {
                continue;
            }
            auto it = m.legend.find(c);
            if (it == m.legend.end()) {
                // Each character once a layer, where it is first used.
                if (!m.brokenLegend.count(c) && undeclared.insert({layer, c}).second) {
                    m.game.attempt([&] {
                        notDeclared(rows.cellPlace(x, y), c, "in the legend", "\"#\" TILE");
                    });
                }
                continue;
            }
            if (!failed.count(c)) {
                placeTile(m, layer, static_cast<std::size_t>(y * m.width + x), it->second);
            }
        }
    }
}

// The cells of each declared zone; a zone no cell holds is warned about.
std::map<char, std::vector<std::size_t>> zoneCells(MapReading& m, Undeclared& undeclared) {
    std::map<char, std::vector<std::size_t>> cellsOfZone;
    for (int y = 0; y < (m.zones.given() ? m.height : 0); ++y) {
        for (int x = 0; x < m.width; ++x) {
            char c = m.zones.at(x, y);
            if (c == '.') {
                continue;
            }
            if (!m.zoneOfChar.count(c)) {
                if (undeclared.insert({3, c}).second) {
                    m.game.attempt([&] {
                        notDeclared(m.zones.cellPlace(x, y), c, "a declared zone",
                                    "zone \"#\" FORMATION-SET");
                    });
                }
                continue;
            }
            cellsOfZone[c].push_back(static_cast<std::size_t>(y * m.width + x));
        }
    }
    for (const auto& [c, declared] : m.zoneOfChar) {
        if (!cellsOfZone.count(c)) {
            m.game.warn(declared.place,
                        std::string("zone '") + c +
                            "' is declared, but no cell of the map's zones holds it");
        }
    }
    return cellsOfZone;
}

// A zone cell holds its formation set's number + 1 (0 is no battles), once the set is known.
void fillZones(MapReading& m, std::map<char, std::vector<std::size_t>> cellsOfZone) {
    m.map.zones.resize(static_cast<short>(m.width), static_cast<short>(m.height));
    Layer* zones = &m.map.zones;
    for (auto& [c, cells] : cellsOfZone) {
        const SourceLine& declared = m.zoneOfChar[c];
        m.game.symbols.later(SymbolKind::FormationSet, declared.word(2), declared.wordPlace(2),
                             [zones, cells = std::move(cells)](int set) {
                                 for (std::size_t cell : cells) {
                                     zones->cells[cell] = static_cast<unsigned char>(set + 1);
                                 }
                             });
    }
}

// Turns the layer rows into the tilemap, the passability layer and the battle zones.
void buildLayers(MapReading& m) {
    const std::set<char> failed = resolveLegend(m);
    Undeclared undeclared;
    sizeTileLayers(m);
    const LayerRows* layers[] = {&m.ground, &m.middle, &m.overhead};
    for (int layer = 0; layer < 3; ++layer) {
        if (layers[layer]->given()) {
            fillTileLayer(m, layer, *layers[layer], failed, undeclared);
        }
    }
    auto cellsOfZone = zoneCells(m, undeclared);
    if (m.zones.given()) {
        fillZones(m, std::move(cellsOfZone));
    }
}

void readSize(MapReading& m, const SourceLine& line) {
    m.sizeFailed = true;
    int width = line.number(1, 1, 250);
    m.height = line.number(2, 1, 250);
    m.width = width;
    m.sizeFailed = false;
}

constexpr WordChoice edgeWords[] = {{"stop", 0}, {"wrap", 1}, {"tile", 2}};
constexpr WordChoice drawOrderWords[] = {{"in-front", 0}, {"behind", 1}};

void readEdge(MapReading& m, const SourceLine& line) {
    m.map.edgeMode = static_cast<short>(chooseWord(line, 1, edgeWords, "an edge"));
    if (m.map.edgeMode == 2) {
        checkWordCount(line, "edge tile TILE", 3, 3, nullptr);
        Map* map = &m.map;
        m.game.symbols.later(SymbolKind::Tile, line.word(2), line.wordPlace(2),
                             [map](int tile) { map->defaultTile = static_cast<short>(tile); });
    } else {
        checkWordCount(line, "edge stop|wrap|tile TILE", 2, 2, nullptr);
    }
}

void readZone(MapReading& m, const SourceLine& line) {
    char c = gridCharacter(line, 1, "FORMATION-SET");
    if (m.zoneOfChar.count(c)) {
        line.failAt(1, "zone '" + line.word(1) + "' is already declared");
    }
    m.zoneOfChar[c] = line;
}

bool isMapKeyword(const std::string& word);

const Keyword<MapReading> mapKeywords[] = {
    {"size", readSize, "size WIDTH HEIGHT", 3, 3, true},
    {"edge", readEdge, "edge stop|wrap|tile TILE", 2, 3, true},
    {"foot-offset",
     [](MapReading& m, const SourceLine& line) {
         m.map.footOffset = static_cast<short>(line.number(1, -20, 20));
     },
     "foot-offset N", 2, 2, true},
    {"npcs",
     [](MapReading& m, const SourceLine& line) {
         m.map.drawOrder =
             static_cast<short>(chooseWord(line, 1, drawOrderWords, "an NPC drawing order"));
     },
     "npcs in-front|behind", 2, 2, true},
    {"legend", [](MapReading& m, const SourceLine&) { m.inLegend = true; }, "legend", 1, 1, true},
    {"ground", [](MapReading& m, const SourceLine& line) { readLayerRows(m, line, m.ground); },
     "ground", 1, 1},
    {"middle", [](MapReading& m, const SourceLine& line) { readLayerRows(m, line, m.middle); },
     "middle", 1, 1},
    {"overhead", [](MapReading& m, const SourceLine& line) { readLayerRows(m, line, m.overhead); },
     "overhead", 1, 1},
    {"zones", [](MapReading& m, const SourceLine& line) { readLayerRows(m, line, m.zones); },
     "zones", 1, 1},
    {"zone", readZone, "zone CHAR FORMATION-SET", 3, 3},
    {"door", readDoor, "door NAME X Y to MAP DOOR", 7, 7},
    {"npc",
     [](MapReading& m, const SourceLine& line) {
         m.needSize(line);
         readNPC(m.game, m.map, m.width, m.height, m.cursor, line, isMapKeyword);
     },
     "npc NAME X Y FACING", 5, 5},
};

bool isMapKeyword(const std::string& word) {
    return findKeyword<MapReading>(mapKeywords, word) != nullptr;
}

} // namespace

// map ID "NAME", then its settings (the table above). The legend has one line per character:
// CHAR TILE [anim 1|2] [walls ...] [front]; the layers ground, middle and overhead are rows of
// legend characters ('.' is an empty cell above the ground); zones are rows of zone characters
// ('.' for none) declared by "zone CHAR FORMATION-SET".
void readMap(GameBuild& game, SourceCursor& cursor, const SourceLine& header) {
    int number = static_cast<int>(game.rpg.maps.getSize());
    if (number >= 100) {
        header.fail("a game has at most 100 maps");
    }
    const std::string& title = header.word(2);
    if (title.size() >= Map::nameSize) {
        header.failAt(2, "a map name has at most 79 characters");
    }
    game.symbols.define(SymbolKind::Map, header.word(1), number, header.wordPlace(1));
    Map& map = mapOf(game.rpg, number);
    std::strncpy(map.name, title.c_str(), Map::nameSize - 1);
    game.mapIds.push_back(header.word(1));
    game.npcPlaces.emplace_back();
    game.doorPlaces.emplace_back();
    auto reading = std::make_shared<MapReading>(game, map, cursor, header.word(1));
    MapReading& m = *reading;

    KeywordsGiven given;
    BlockKeywords keywords(cursor, isMapKeyword);
    while (cursor.skipBlank()) {
        const SourceLine& line = cursor.take();
        if (m.inLegend && !isMapKeyword(line.word(0))) {
            if (!game.attempt([&] { readLegendEntry(m, line); }) && line.words.size() > 0 &&
                line.words[0].size() == 1) {
                m.brokenLegend.insert(line.words[0][0]);
            }
            continue;
        }
        m.inLegend = false;
        if (!game.attempt(
                [&] { readKeywordLine<MapReading>(mapKeywords, m, line, given, "map setting"); })) {
            // What belonged to the line that went wrong (rows, an NPC's settings) is skipped,
            // and what it would have given (a misspelt one: the keyword it is close to) is not
            // reported missing as well.
            std::string meant = isMapKeyword(line.word(0))
                                    ? line.word(0)
                                    : closestWord(line.word(0), wordsOf<MapReading>(mapKeywords));
            m.sizeFailed = m.sizeFailed || (meant == "size" && m.width == 0);
            m.ground.written = m.ground.written || meant == "ground";
            while (cursor.skipBlank() && !isMapKeyword(cursor.peek().word(0))) {
                cursor.take();
            }
        }
    }
    if (m.width == 0) {
        if (!m.sizeFailed) {
            header.fail("map '" + m.id + "' has no size");
        }
        return;
    }
    if (!m.ground.given()) {
        if (m.ground.written) {
            return;
        }
        header.fail("map '" + m.id + "' has no 'ground' layer");
    }
    game.settle.push_back([reading] { buildLayers(*reading); });
}

void addMapVocabulary(std::vector<VocabularyGroup>& groups) {
    groups.push_back({"map settings", wordsOf<MapReading>(mapKeywords)});
    groups.push_back({"edges", wordsOf(edgeWords)});
    groups.push_back({"NPC drawing orders", wordsOf(drawOrderWords)});
    groups.push_back({"legend options", wordsOf(legendOptions)});
    groups.push_back({"doors", {"to"}});
}
