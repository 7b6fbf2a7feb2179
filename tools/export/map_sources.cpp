/*
 * Turns one map of a loaded game into source text. mapFile writes the header lines, then the
 * legend with the tile layers, the battle zones, the doors and the NPCs. For the layers, each cell
 * is reduced to an entry of tilemap value and walls; the entries are counted, put into words and
 * given characters before a layer is drawn. Counting and drawing both go through cellEntry, so
 * they agree on what a cell needs. Values the source words cannot express fall back to a default
 * or lose their line. The name lists, such as mapIds and formationSets, must be filled beforehand.
 */
#include "game_writer.hpp"

#include "world/geometry.hpp"

#include <cstring>

// How many doors of map m the sources write: every door up to the last one in use.
int GameWriter::doorsWritten(int m) const {
    const Map* map = rpg.maps.at(static_cast<unsigned>(m));
    int count = 0;
    for (int d = 0; map && d < Map::doorCount; ++d) {
        // Unused doors below the last used one still count, since a door's number is its place in
        // the list: with only doors 0 and 3 in use the result is 4. A null map gives 0.
        const DoorLocation& door = map->doors[static_cast<std::size_t>(d)];
        if (door.isEnabled() || !door.links.empty() || door.getX() != 0 || door.getY() != 0) {
            count = d + 1;
        }
    }
    return count;
}

// The tileset's default passability is the walls its tiles bring into every map cell.
int GameWriter::tileWalls(int t) const {
    // Callers pass on the -1 that tileOfValue gives for a value without a tile, so a negative
    // number has to end here, before it becomes an index.
    if (rpg.defPasses.empty() || t < 0 || t >= MaptileNode::tileCount) {
        return 0;
    }
    int bits = 0;
    for (int k = 0; k < DefPass::planes; ++k) {
        // Plane k of the flags gives bit k: a tile set in planes 0 and 2 gets 1 + 4 = 5, of which
        // the mask below keeps what the sources have words for.
        bits |= rpg.defPasses[0]->flags[static_cast<std::size_t>(k)][static_cast<std::size_t>(t)]
                    ? 1 << k
                    : 0;
    }
    return bits & expressibleWalls;
}

// The words come in a fixed order and start with a space, so that the result can be appended to a
// line as it is; without walls it is empty. Up and left give " walls up left", and the front bit
// adds " front" after the sides.
std::string GameWriter::wallWords(int walls) {
    static const std::pair<int, const char*> sides[] = {{geometry::wallUp, "up"},
                                                        {geometry::wallRight, "right"},
                                                        {geometry::wallDown, "down"},
                                                        {geometry::wallLeft, "left"}};
    std::string words;
    std::string sideWords;
    for (const auto& [bit, word] : sides) {
        if (walls & bit) {
            sideWords += std::string(" ") + word;
        }
    }
    if (!sideWords.empty()) {
        words += " walls" + sideWords;
    }
    if (walls & geometry::frontBit) {
        words += " front";
    }
    return words;
}

// The tile a tilemap value shows (an animated one counted from its pattern's start), or -1.
int GameWriter::tileOfValue(int value) const {
    if (value < MaptileNode::tileCount) {
        return value;
    }
    const MaptileNode* node = rpg.tilesets.at(0);
    // Values from 208 on belong to the second animation, the ones below it to the first, each
    // counted from its own base. With a start tile of 40, value 165 shows tile 45 and value 210
    // shows tile 42.
    int which = value < 208 ? 1 : 2;
    int start = node ? node->animations[static_cast<std::size_t>(which - 1)].startTile : 0;
    int tile = start + value - (which == 1 ? 160 : 208);
    return start < 0 || tile >= MaptileNode::tileCount ? -1 : tile;
}

// The legend's words for one tilemap value with its walls; empty when they cannot say it.
// The legend adds walls to the tile's own.
std::string GameWriter::legendWords(int value, int walls) {
    int tile = tileOfValue(value);
    if (tile < 0) {
        return {};
    }
    std::string words = tileName(tile);
    if (value >= MaptileNode::tileCount) {
        words += " anim " + number(value < 208 ? 1 : 2);
    }
    // Only walls the tile lacks are named: for a tile with a wall above in a cell walled above and
    // left, the words are " walls left". The tile's own walls stand on its line in the tiles file.
    return words + wallWords(walls & ~tileWalls(tile));
}

std::string GameWriter::mapFile(int m) {
    const Map* map = rpg.maps.at(static_cast<unsigned>(m));
    // A map slot without a map is still written, from a default one, so that its id stays defined
    // for the doors that name it.
    static const Map empty;
    if (!map) {
        map = &empty;
    }
    const Tilemap& tiles = map->tilemap;
    int width = tiles.getWidth();
    int height = tiles.getHeight();
    // A map whose sides are out of range is written as a single cell. The flag goes along to
    // layersText, because the tilemap must then not be read at the replaced size.
    bool sized =
        width >= 1 && height >= 1 && width <= maxSourceMapSide && height <= maxSourceMapSide;
    if (!sized) {
        width = height = 1;
    }
    // strnlen stops at nameSize, since a name that fills its whole field has no terminating zero.
    std::string out = "map " + mapIds[static_cast<std::size_t>(m)] + " " +
                      quotedText(std::string(map->name, strnlen(map->name, Map::nameSize))) + "\n";
    out += "size " + number(width) + " " + number(height) + "\n";
    if (map->edgeMode == 1) {
        // A default tile outside the tileset has no name to write, so such a map gets no edge
        // line, just as one with another edge mode does.
        out += "edge wrap\n";
    } else if (map->edgeMode == 2 && map->defaultTile >= 0 &&
               map->defaultTile < MaptileNode::tileCount) {
        out += "edge tile " + tileName(map->defaultTile) + "\n";
    }
    if (map->footOffset != 0 && map->footOffset >= -20 && map->footOffset <= 20) {
        out += "foot-offset " + number(map->footOffset) + "\n";
    }
    if (map->drawOrder == 1) {
        out += "npcs behind\n";
    }
    out += layersText(*map, width, height, sized);
    out += doorsText(m, *map, width, height);
    out += npcsText(*map, width, height);
    return out;
}

GameWriter::MapLayers GameWriter::mapLayers(const Map& map, int width, int height, bool sized) {
    MapLayers l{map, width, height, sized, 1, false};
    // Three is the number of layer names layersText has, so further upper layers are not written:
    // five upper layers still give 3.
    l.layers = sized ? std::min(3, 1 + map.tilemap.getUpperLayerCount()) : 1;
    // Walls are read with the tilemap's coordinates, so they count only when both grids have the
    // same size; otherwise cellEntry takes the cell's walls as 0.
    l.walled =
        sized && map.passability.getWidth() == width && map.passability.getHeight() == height;
    return l;
}

// A cell's walls go with its middle tile when it has one, else with its ground tile, as the
// build decides them; the other layers keep their tile's own walls (an overhead tile adds its
// own to the cell's).
GameWriter::LegendEntry GameWriter::cellEntry(const MapLayers& l, int layer, int x, int y) const {
    const Tilemap& tiles = l.map.tilemap;
    int value = l.sized ? tiles.getTile(x, y, layer) : 0;
    // Layer 1 is read only if it exists. That also covers a map that is not sized, which has one
    // layer here, so its tilemap stays unread.
    bool middle = l.layers > 1 && tiles.getTile(x, y, 1) > 0;
    // With ground tile 5 under middle tile 12 and a wall above the cell, the ground gives {5,
    // walls of tile 5} and the middle {12, up}. The wall is thus said once, on the tile that
    // decides it.
    if ((layer == 0 && !middle) || layer == 1) {
        return {value, l.walled ? l.map.passability.getTile(x, y) & expressibleWalls : 0};
    }
    return {value, tileWalls(tileOfValue(value))};
}

// How many cells need each entry: every ground cell, and the cells of the upper layers that
// show a tile.
std::map<GameWriter::LegendEntry, long long> GameWriter::entryUses(const MapLayers& l) const {
    std::map<LegendEntry, long long> uses;
    for (int layer = 0; layer < l.layers; ++layer) {
        for (int y = 0; y < l.height; ++y) {
            for (int x = 0; x < l.width; ++x) {
                LegendEntry e = cellEntry(l, layer, x, y);
                // An empty upper cell is drawn as a dot and needs no legend entry; on the ground
                // value 0 is a tile like the others.
                if (layer == 0 || e.first > 0) {
                    ++uses[e];
                }
            }
        }
    }
    return uses;
}

// Each tile has its own character in every map (the one at its number in the pool), and the
// same tile with other walls the next free one; the most used entries get one first when a map
// has more than the pool holds.
std::map<GameWriter::LegendEntry, char>
GameWriter::legendCharacters(const std::map<LegendEntry, long long>& uses) const {
    std::vector<LegendEntry> order;
    // Only the choice of entries is taken from assignCharacters; the characters it gave them are
    // dropped and handed out anew below.
    for (const auto& [e, c] : assignCharacters(uses, cellCharacters)) {
        order.push_back(e);
    }
    auto plain = [&](const LegendEntry& e) { return e.second == tileWalls(tileOfValue(e.first)); };
    // Entries with just their tile's own walls go first, so that a variant with other walls cannot
    // take the place of a tile not yet served. The stable sort keeps the rest of the order, which
    // makes the result repeatable.
    std::stable_sort(order.begin(), order.end(), [&](const LegendEntry& a, const LegendEntry& b) {
        return plain(a) > plain(b);
    });
    std::map<LegendEntry, char> chars;
    std::string taken(cellCharacters.size(), 0);
    for (const LegendEntry& e : order) {
        std::size_t at =
            (static_cast<std::size_t>(e.first) + (plain(e) ? 0 : 1)) % cellCharacters.size();
        // The search wraps round at the pool's end and finishes only while a place is free, so
        // order must not hold more entries than the pool has characters. Value 12 with its own
        // walls starts at place 12, with other walls at 13.
        while (taken[at]) {
            at = (at + 1) % cellCharacters.size();
        }
        taken[at] = 1;
        chars[e] = cellCharacters[at];
    }
    return chars;
}

// The legend and the tile layers.
std::string GameWriter::layersText(const Map& map, int width, int height, bool sized) {
    const MapLayers l = mapLayers(map, width, height, sized);
    std::map<LegendEntry, long long> uses = entryUses(l);
    std::map<LegendEntry, std::string> words;
    // Entries that cannot be put into words leave before characters are given out, so they use up
    // none of the pool. Erasing returns the next position, hence the loop without a step of its
    // own.
    for (auto it = uses.begin(); it != uses.end();) {
        std::string w = legendWords(it->first.first, it->first.second);
        if (w.empty()) {
            it = uses.erase(it);
        } else {
            words[it->first] = w;
            ++it;
        }
    }
    // The code below takes the first element of chars, so there has to be at least one entry; tile
    // 0 without walls stands in.
    if (uses.empty()) {
        uses[{0, 0}] = 1;
        words[{0, 0}] = tileName(0);
    }
    const std::map<LegendEntry, char> chars = legendCharacters(uses);
    // Cells whose entry has no character take the most used one's.
    LegendEntry mostUsed = chars.begin()->first;
    for (const auto& [e, c] : chars) {
        // Ties keep the earlier entry in map order, the one with the lower value.
        if (uses[e] > uses[mostUsed]) {
            mostUsed = e;
        }
    }
    const char common = chars.at(mostUsed);
    std::string out = "legend\n";
    for (const auto& [e, c] : chars) {
        out += std::string("  ") + c + " " + words[e] + "\n";
    }
    static const char* layerNames[] = {"ground", "middle", "overhead"};
    for (int layer = 0; layer < l.layers; ++layer) {
        out += std::string(layerNames[layer]) + "\n";
        // The entry is worked out again for each cell. One missing from chars either had no words
        // or found no room in the pool, and shows the common tile instead.
        out += art(width, height, 1, [&](int x, int y) {
            LegendEntry e = cellEntry(l, layer, x, y);
            if (layer > 0 && e.first == 0) {
                return '.';
            }
            auto it = chars.find(e);
            return it == chars.end() ? common : it->second;
        });
    }
    // Zones are compared with the map's real size, which width and height no longer hold when the
    // map was cut to one cell.
    return out + (sized ? zonesText(map, width, height) : std::string());
}

// The battle zones, when the map has them at its size.
std::string GameWriter::zonesText(const Map& map, int width, int height) const {
    if (map.zones.getWidth() != width || map.zones.getHeight() != height) {
        return {};
    }
    std::map<int, long long> zoneUses;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int v = map.zones.getTile(x, y);
            // Zone values count from 1 and 0 means no zone: value 3 names formationSets[2]. Values
            // past the list are not counted and so end up as dots.
            if (v > 0 && v <= static_cast<int>(formationSets.size())) {
                ++zoneUses[v];
            }
        }
    }
    std::map<int, char> zoneChars = assignCharacters(zoneUses, cellCharacters);
    std::string out = "zones\n" + art(width, height, 1, [&](int x, int y) {
                          auto it = zoneChars.find(map.zones.getTile(x, y));
                          return it == zoneChars.end() ? '.' : it->second;
                      });
    for (const auto& [v, c] : zoneChars) {
        out +=
            std::string("zone ") + c + " " + formationSets[static_cast<std::size_t>(v - 1)] + "\n";
    }
    return out;
}

std::string GameWriter::doorsText(int m, const Map& map, int width, int height) const {
    std::string out;
    for (int d = 0; d < doorsWritten(m); ++d) {
        const DoorLocation& door = map.doors[static_cast<std::size_t>(d)];
        // A door off the map is written at 0 0 instead of being left out, because leaving it out
        // would break the numbering that links rely on.
        bool inside =
            door.getX() >= 0 && door.getY() >= 0 && door.getX() < width && door.getY() < height;
        // A door leads to itself unless its first link names a map and a door that the sources
        // write; a line pointing to an undefined door is thus avoided.
        int toMap = m;
        int toDoor = d;
        if (!door.links.empty()) {
            const DoorLink& link = door.links.front();
            if (link.destMap >= 0 && link.destMap < sourceMaps() && link.destDoor >= 0 &&
                link.destDoor < doorsWritten(link.destMap)) {
                toMap = link.destMap;
                toDoor = link.destDoor;
            }
        }
        out += "door door-" + number(d) + " " + number(inside ? door.getX() : 0) + " " +
               number(inside ? door.getY() : 0) + " to " + mapIds[static_cast<std::size_t>(toMap)] +
               " door-" + number(toDoor) + "\n";
    }
    return out;
}

std::string GameWriter::npcsText(const Map& map, int width, int height) const {
    static const char* directions[] = {"up", "right", "down", "left"};
    static const char* moves[] = {"stand",  "wander",  "pace", "clockwise", "counter-clockwise",
                                  "random", "in-place"};
    // Indexed by the stored speed, and not in rising order: speed 3 is 10 pixels, speed 4 is 4.
    static const int pixels[] = {0, 1, 2, 10, 4, 5};
    std::string out;
    std::size_t count = std::min<std::size_t>(map.npcs.size(), NPCLocationList::slotCount);
    for (std::size_t k = 0; k < count; ++k) {
        const NPC& npc = *map.npcs[k];
        const NPCLocation* place = map.npcLocations.at(static_cast<unsigned>(k));
        // The place counts only if it carries the NPC's own number and lies on the map with a
        // direction from 0 to 3, which also keeps the index into directions in range. Otherwise
        // the NPC stands at 0 0 facing up.
        bool placed = place && place->getID() == static_cast<short>(k) && place->startX >= 0 &&
                      place->startY >= 0 && place->startX < width && place->startY < height &&
                      place->startDirection >= 0 && place->startDirection <= 3;
        out += "npc npc-" + number(static_cast<long long>(k)) + " " +
               number(placed ? place->startX : 0) + " " + number(placed ? place->startY : 0) + " " +
               directions[placed ? place->startDirection : 0] + "\n";
        out += "  walkabout " + walkabout(npc.picture) + " palette " + palette(npc.palette) + "\n";
        // Types 1 to 6 have a word, 7 and 8 are written as numbers, and type 0 gets no line.
        if (npc.moveType > 0 && npc.moveType <= 8) {
            out += "  move " +
                   (npc.moveType < 7 ? std::string(moves[npc.moveType]) : number(npc.moveType)) +
                   "\n";
        }
        if (npc.speed > 0 && npc.speed <= 5) {
            out += "  speed " + number(pixels[npc.speed]) + "\n";
        }
        if (npc.activation == NPC::INERT || npc.activation == NPC::STEP_ON) {
            out += std::string("  activation ") +
                   (npc.activation == NPC::INERT ? "inert" : "step-on") + "\n";
        }
        if (isBox(npc.textbox)) {
            out += "  box " + boxes[static_cast<std::size_t>(npc.textbox)] + "\n";
        }
        std::string first = npc.tag1 != 0 ? condition(npc.tag1) : "";
        if (!first.empty()) {
            out += "  show-if " + first + "\n";
            std::string second = condition(npc.tag2);
            if (npc.tag2 != npc.tag1 && npc.tag2 != 0 && !second.empty()) {
                out += "  show-if " + second + "\n";
            }
        }
        if (npc.usable != 0) {
            // The usable number is offset by 1000 to form a tag: 5 asks for the action of tag
            // 1005. Only an action that starts with "set " gives a line, and the four characters
            // of that prefix are cut off.
            std::string action = tagAction(static_cast<short>(npc.usable + 1000));
            if (action.rfind("set ", 0) == 0) {
                out += "  once " + action.substr(4) + "\n";
            }
        }
    }
    return out;
}
