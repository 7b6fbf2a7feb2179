#include "game_sources.hpp"

#include "game_writer.hpp"

#include "io/parallel_for.hpp"

#include <cstring>

// Meant to run once per writer: the name lists are filled by appending, so a second run would add
// each name again and shift nothing into the right index.
SourceTree GameWriter::run() {
    // Names and characters come before any file, because the file methods index the name lists by
    // record number and look colours up in the character table.
    nameEverything();
    chooseColorCharacters();
    tree["palette.txt"] = paletteFile();
    tree["font.txt"] = fontFile();
    tree["sprites.txt"] = spritesFile();
    tree["backdrops.txt"] = backdropsFile();
    tree["battles.txt"] = battlesFile();
    tree["text.txt"] = textFile();
    for (int m = 0; m < sourceMaps(); ++m) {
        tree["maps/" + mapIds[static_cast<std::size_t>(m)] + ".txt"] = mapFile(m);
    }
    // Tiles last: maps decide which tiles need a name.
    tree["tiles.txt"] = tilesFile();
    tree["game.txt"] = gameFile();
    // Present though empty, because game.txt ends with an include of it.
    tree["carried.txt"] = "";
    return tree;
}

int GameWriter::sourceMaps() const {
    // Up to the last map a lump describes: the numbers after it are empty maps, and a map named
    // far beyond the sources' maps comes from carried.txt.
    int maps = 1;
    // The loop doesn't stop at the first undescribed map, so gaps are kept: with maps 0 and 4
    // described the result is 5, and maps 1 to 3 get names and files too. With none described the
    // result is 1, so there is a first map for the start line to name.
    for (int m = 0; m < maxSourceMaps; ++m) {
        if (rpg.maps.described(static_cast<unsigned>(m))) {
            maps = m + 1;
        }
    }
    return maps;
}

// Names follow the record's index from 0, so three palettes become palette-0, palette-1 and
// palette-2, and a record number can index the list directly.
std::vector<std::string> GameWriter::numbered(std::size_t count, const std::string& kind) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        names.push_back(kind + "-" + number(static_cast<long long>(i)));
    }
    return names;
}

void GameWriter::nameEverything() {
    UniqueNames maps;
    for (int m = 0; m < sourceMaps(); ++m) {
        const Map* map = rpg.maps.at(static_cast<unsigned>(m));
        std::string wanted = map ? slug(map->name) : "";
        mapIds.push_back(maps.take(wanted, "map-" + number(m)));
    }
    // Sources define at least one of each of these, or the records that name them could
    // not be written; a count line in carried.txt takes the stand-in away again.
    palettes = numbered(std::max<std::size_t>(1, rpg.palettes.size()), "palette");
    walkabouts = numbered(std::max<std::size_t>(1, rpg.walkabouts.size()), "walkabout");
    backdrops = numbered(std::max<std::size_t>(1, rpg.backdrops.size()), "backdrop");
    formations = numbered(rpg.formations.size(), "formation");
    // Sets are written only when there is a formation for them to name.
    std::size_t sets = rpg.formations.empty() ? 0 : rpg.formationSets.size();
    formationSets = numbered(std::min<std::size_t>(maxFormationSets, sets), "formation-set");
    boxes = numbered(rpg.textboxes.size(), "box");
    UniqueNames tagNames;
    // Taken before any tag is named, because condition() writes these words itself; a tag called
    // "never" would otherwise read as the condition for 0.
    tagNames.take("always", "");
    tagNames.take("never", "");
    tagNames.take("not", "");
    // Tags 0 and 1 get an empty name but keep their places, so that tags[n] still belongs to tag
    // n. Those two numbers are the fixed conditions never and always, not tags a game can set.
    for (std::size_t t = 0; t < rpg.tags.size(); ++t) {
        tags.push_back(t < 2 ? ""
                             : tagNames.take(slug(rpg.tags[t]->getName()),
                                             "tag-" + number(static_cast<long long>(t))));
    }
    UniqueNames enemyNames;
    // The comparison counts as 0 or 1, so a database with formations but no enemies still gets one
    // enemy name for the formations to use.
    std::size_t enemyCount = std::max<std::size_t>(rpg.enemies.size(), !rpg.formations.empty());
    for (std::size_t e = 0; e < enemyCount; ++e) {
        // The enemy's own name is its name in the sources, when that can be one.
        std::string own = e < rpg.enemies.size() ? fieldText(rpg.enemies[e]->name) : "";
        // A name is kept only if sourceWord() leaves it unchanged; otherwise the numbered fallback
        // is used.
        bool usable = !own.empty() && sourceWord(own) == own && own != "placeholder";
        enemies.push_back(enemyNames.take(usable ? own : "", "enemy-" + number(e)));
    }
}

// Besides giving the name, this marks the tile as needed, which is why the tiles are written after
// the maps have asked for their names. The number must be below MaptileNode::tileCount, since it
// indexes the array unchecked.
std::string GameWriter::tileName(int t) {
    neededTiles[static_cast<std::size_t>(t)] = true;
    return "tile-" + number(t);
}

// A tag condition in the sources' words; empty when they cannot say it.
std::string GameWriter::condition(int n) const {
    if (n == 1) {
        return "always";
    }
    if (n == 0) {
        return "never";
    }
    // The sign carries the negation: 5 gives the name of tag 5 and -5 gives "not " and that name.
    // -1 gives an empty string, because tag 1 has no name to negate.
    int tag = n < 0 ? -n : n;
    if (tag >= 2 && tag < static_cast<int>(tags.size())) {
        return (n < 0 ? "not " : "") + tags[static_cast<std::size_t>(tag)];
    }
    return {};
}

// "set NAME" or "clear NAME" for a tag action; empty when it cannot be said.
std::string GameWriter::tagAction(int n) const {
    // A positive number sets and a negative one clears, so -3 becomes "clear" and the name of tag
    // 3. 0, 1 and -1 give an empty string.
    int tag = n < 0 ? -n : n;
    if (tag >= 2 && tag < static_cast<int>(tags.size())) {
        return (n < 0 ? "clear " : "set ") + tags[static_cast<std::size_t>(tag)];
    }
    return {};
}

// The range is checked against the database's list, not the name list, and entry 0 of the names
// exists even when the database has no palettes. walkabout() and backdrop() work the same way.
std::string GameWriter::palette(int p) const {
    return palettes[inRange(p, rpg.palettes) ? static_cast<std::size_t>(p) : 0];
}

std::string GameWriter::walkabout(int w) const {
    return walkabouts[inRange(w, rpg.walkabouts) ? static_cast<std::size_t>(w) : 0];
}

std::string GameWriter::backdrop(int b) const {
    return backdrops[inRange(b, rpg.backdrops) ? static_cast<std::size_t>(b) : 0];
}

const MaptileNode* GameWriter::tileset0() const {
    const MaptileNode* node = rpg.tilesets.at(0);
    return node && !node->tiles.empty() ? node : nullptr;
}

// Counts colours over the first tileset and the backdrops, hands out characters by use, and
// separately marks the colours that the palette file must define even if no character is left for
// them.
void GameWriter::chooseColorCharacters() {
    std::array<long long, 256> counts{};
    if (const MaptileNode* node = tileset0()) {
        for (const Maptile& tile : node->tiles) {
            for (auto p : tile.pixels) {
                ++counts[static_cast<std::size_t>(p & 0xFF)];
            }
        }
    }
    // Sized before the parallel loop, so each index writes its own element and nothing reallocates
    // meanwhile.
    backdropColors.resize(rpg.backdrops.size());
    forEachIndex(rpg.backdrops.size(), rpg.backdrops.size() * Backdrop::byteCount,
                 [&](std::size_t b) { backdropColors[b] = countColors(rpg.backdrops[b]->pixels); });
    for (const ColorCounts& colors : backdropColors) {
        for (std::size_t c = 0; c < counts.size(); ++c) {
            counts[c] += static_cast<long long>(colors[c]);
        }
    }
    std::map<int, long long> uses;
    for (std::size_t c = 0; c < counts.size(); ++c) {
        if (counts[c] > 0) {
            uses[static_cast<int>(c)] = counts[c];
            named[c] = true;
        }
    }
    named[0] = true;
    for (const auto& palette : rpg.palettes) {
        for (int e = 0; e < TuvoPalette::entryCount; ++e) {
            named[static_cast<std::size_t>((*palette)[e] & 0xFF)] = true;
        }
    }
    for (const auto& box : rpg.textboxes) {
        if (box->textColor > 0 && box->textColor < 256) {
            named[static_cast<std::size_t>(box->textColor)] = true;
        }
    }
    // Indexing adds colour 0 with a count of 0 if it is missing and leaves an existing count
    // alone. The pool has 89 characters, so with 89 other colours in use a colour 0 without pixels
    // sorts last and gets none.
    uses[0]; // blank stand-in pictures are drawn in colour 0
    colorChar = assignCharacters(uses, cellCharacters);
    fallbackColor = colorChar.empty() ? '0' : colorChar.begin()->second;
    for (const auto& [color, c] : colorChar) {
        // The search starts at colour 0, which may have no character; the second test then moves
        // it to the first colour that has one. On a tie the lower colour number stays.
        if (uses[color] > uses[mostUsedColor] || colorChar.count(mostUsedColor) == 0) {
            mostUsedColor = color;
        }
    }
    if (!colorChar.empty()) {
        fallbackColor = colorChar[mostUsedColor];
    }
    // Every colour starts with the character of the most used one, and those with their own then
    // overwrite it. The charted flags are needed as well, since the character alone can't tell a
    // fallback from a real assignment.
    artChars.fill(fallbackColor);
    for (const auto& [color, c] : colorChar) {
        artChars[static_cast<std::size_t>(color & 0xFF)] = c;
        charted[static_cast<std::size_t>(color & 0xFF)] = true;
    }
}

char GameWriter::artChar(int color) const {
    return artChars[static_cast<std::size_t>(color & 0xFF)];
}

std::string GameWriter::paletteFile() const {
    std::string out =
        "# The master palette: color INDEX CHARACTER NAME RED GREEN BLUE; the colours "
        "the game uses,\n# and those that are not black.\n";
    for (int i = 0; i < MasterPalette::colorCount; ++i) {
        Color c;
        if (rpg.masterPalette && i < static_cast<int>(rpg.masterPalette->colors.size())) {
            c = rpg.masterPalette->colors[static_cast<std::size_t>(i)];
        }
        // A colour no line gives is black in the build, and nothing names it.
        if (!named[static_cast<std::size_t>(i)] && c.red == 0 && c.green == 0 && c.blue == 0) {
            continue;
        }
        // Components are held to 0 to 63, so 70 is written as 63 and -3 as 0.
        auto component = [](short v) { return number(std::clamp<short>(v, 0, 63)); };
        // A colour without a character is written with '-', which is not in the pool and so can't
        // be mistaken for one.
        auto it = colorChar.find(i);
        out += "color " + number(i) + " " + (it == colorChar.end() ? '-' : it->second) + " " +
               colorName(i) + " " + component(c.red) + " " + component(c.green) + " " +
               component(c.blue) + "\n";
    }
    out += "\n# Sprite palettes: palette NAME and its 16 colours, entry 0 first.\n";
    for (std::size_t p = 0; p < palettes.size(); ++p) {
        out += "palette " + palettes[p];
        for (int e = 0; e < TuvoPalette::entryCount; ++e) {
            out += " " + colorName(p < rpg.palettes.size() ? (*rpg.palettes[p])[e] : 0);
        }
        out += "\n";
    }
    return out;
}

std::string GameWriter::fontFile() const {
    std::string out = "# The font: rows of 8 x 8 glyphs side by side, '#' set.\n";
    if (!rpg.font) {
        // The build needs a font; a count line takes this empty one away again.
        out += "glyphs 0\n";
        for (int y = 0; y < Character::glyphSize; ++y) {
            out += "........\n";
        }
        return out;
    }
    constexpr int perRow = 16;
    // Each block holds 16 glyphs side by side, labelled with the number of its first: 0, 16, 32
    // and so on.
    for (int first = 0; first < Font::glyphCount; first += perRow) {
        out += "glyphs " + number(first) + "\n";
        for (int y = 0; y < Character::glyphSize; ++y) {
            for (int g = 0; g < perRow; ++g) {
                const Character& glyph = rpg.font->characters[static_cast<std::size_t>(first + g)];
                for (int x = 0; x < Character::glyphSize; ++x) {
                    // Glyph cells count from 1 and the highest row is written first: y = 0 reads
                    // row 8 and y = 7 reads row 1.
                    bool set = glyph.cell(Character::glyphSize - y, x + 1) == Character::GLYPH;
                    out += set ? '#' : '.';
                }
                out += g + 1 < perRow ? " " : "\n";
            }
        }
    }
    return out;
}

// A glyph equal to a default Character counts as not drawn, except for the space. Without a font,
// only the space passes.
bool GameWriter::fontDraws(char c) const {
    auto code = static_cast<unsigned char>(c);
    return code == ' ' || (rpg.font && !(rpg.font->characters[code] == Character()));
}

// Text as a box line or choice can hold it: characters the font does not draw (and
// control bytes) become spaces.
std::string GameWriter::drawable(const std::string& text) const {
    // Each byte gives exactly one byte, so the text keeps its length and the positions in it.
    std::string out;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F || !fontDraws(c)) ? ' ' : c;
    }
    return out;
}

// Where the game starts: its title backdrop and the start map and place (the first map's
// corner when the archive's start lies off the sources' maps).
std::string GameWriter::startLines() const {
    std::string out = "\ntitle-backdrop " + backdrop(rpg.general.titleBackdrop) + "\n";
    int start = rpg.general.startMap;
    const Map* startMap =
        start >= 0 && start < sourceMaps() ? rpg.maps.at(static_cast<unsigned>(start)) : nullptr;
    int x = rpg.general.startX;
    int y = rpg.general.startY;
    // The two coordinates stand or fall together: x = 12 with y = 300 starts at 0 0, not at 12 0.
    // An unusable map also gives 0 0, on the first map.
    bool inside = startMap && x >= 0 && y >= 0 && x < startMap->tilemap.getWidth() &&
                  y < startMap->tilemap.getHeight() && x <= 250 && y <= 250;
    return out + "start " + mapIds[startMap ? static_cast<std::size_t>(start) : 0] + " " +
           number(inside ? x : 0) + " " + number(inside ? y : 0) + "\n\n";
}

// Every hero (a stand-in when there is none: the game needs one), with its stats and spell
// lists.
std::string GameWriter::heroLines() const {
    std::string out;
    std::size_t heroes = std::max<std::size_t>(1, rpg.heroes.size());
    for (std::size_t h = 0; h < heroes; ++h) {
        const Hero* hero = h < rpg.heroes.size() ? rpg.heroes[h].get() : nullptr;
        out += "hero " + quotedText(hero ? fieldText(hero->name) : "") + " walkabout " +
               walkabout(hero ? hero->walkaboutSprite : 0) + " palette " +
               palette(hero ? hero->walkaboutPalette : 0) + "\n" +
               (hero ? statsBlockLine(*hero) : "");
        for (int k = 0; hero && k < Hero::spellLists; ++k) {
            std::string name = fieldText(hero->spells[static_cast<std::size_t>(k)].name);
            if (!name.empty()) {
                out += "  spell-list " + number(k + 1) + " " + quotedText(name) + "\n";
            }
        }
    }
    return out;
}

std::string GameWriter::itemAndShopLines() const {
    std::string out;
    if (!rpg.items.empty()) {
        out += "\n";
    }
    for (const auto& item : rpg.items) {
        out += "item " + quotedText(fieldText(item->name)) + " " +
               quotedText(fieldText(item->description)) + "\n" + statsBlockLine(*item);
    }
    if (!rpg.shops.empty()) {
        out += "\n";
    }
    for (const auto& shop : rpg.shops) {
        out += "shop " + quotedText(fieldText(shop->name)) + "\n" + statsBlockLine(*shop);
    }
    return out;
}

std::string GameWriter::gameFile() const {
    std::string out = "# Exported by rpgplay-export; rpgplay-build compiles it back.\n";
    if (rpg.browse) {
        out += "title " + quotedText(fieldText(rpg.browse->firstText)) + "\n";
        out += "about " + quotedText(fieldText(rpg.browse->secondText)) + "\n";
    }
    out += "\n";
    for (const char* file : {"palette.txt", "font.txt", "tiles.txt", "sprites.txt", "backdrops.txt",
                             "battles.txt", "text.txt"}) {
        out += std::string("include ") + file + "\n";
    }
    for (const std::string& id : mapIds) {
        out += "include maps/" + id + ".txt\n";
    }
    if (rpg.archinym) {
        std::string first = fieldText(rpg.archinym->firstLine);
        std::string second = fieldText(rpg.archinym->secondLine);
        // The line is written only if quoting changes neither text beyond adding the quotes; if
        // either one would be altered, both are left out.
        if (quotedText(first) == "\"" + first + "\"" &&
            quotedText(second) == "\"" + second + "\"") {
            out += "\narchive-name " + quotedText(first) + " " + quotedText(second) + "\n";
        }
    }
    out += startLines();
    // Starts at 2 because the first two tags have no source name. The list is as long as the
    // database's, so the same index serves both.
    for (std::size_t t = 2; t < tags.size(); ++t) {
        out += "tag " + tags[t] + " " + quotedText(rpg.tags[t]->getName()) + "\n";
    }
    return out + heroLines() + itemAndShopLines() + "\ninclude carried.txt\n";
}

SourceTree writeGameSources(const RPG& rpg, bool pngPictures, std::vector<bool>* unsaid) {
    GameWriter writer(rpg, pngPictures);
    SourceTree tree = writer.run();
    if (unsaid) {
        *unsaid = writer.mostlyUnsaidBackdrops();
    }
    return tree;
}
