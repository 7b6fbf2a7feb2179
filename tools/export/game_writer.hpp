#pragma once

#include "data/rpg.hpp"
#include "record_stats.hpp"
#include "source_writer.hpp"
#include "world/geometry.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The writer of an exported game's sources; its parts live in game_sources.cpp (names, colours,
// the font and game.txt), picture_sources.cpp (tiles, sprites, backdrops), story_sources.cpp
// (battles, text boxes) and map_sources.cpp (maps).

// Characters that may stand for a colour in 8-bit art, or for a map cell in a legend: no space,
// no quote or comment mark, none that starts a text line, and not '.', which marks empty cells
// and see-through sprite pixels.
inline constexpr std::string_view cellCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    "!$%&'()*+,/:;<=>?@[\\]^_`{}~";

inline constexpr int maxSourceMaps = 100;
// The walls and the front mark, which the sources have words for.
inline constexpr int expressibleWalls = geometry::allWalls | geometry::frontBit;
inline constexpr int maxSourceMapSide = 250;
inline constexpr int maxFormationSets = 255;

inline std::string number(long long n) {
    return std::to_string(n);
}

// A record's "stats" and "flags" lines in its block, indented; nothing for what is all 0.
template <class Record> std::string statsBlockLine(const Record& record) {
    std::string out;
    std::string lines[] = {statsLine(record), {}};
    if constexpr (requires { flagsOf(record); }) {
        lines[1] = flagsLine(record);
    }
    for (const std::string& line : lines) {
        out += line.empty() ? line : "  " + line + "\n";
    }
    return out;
}

template <class T> bool inRange(long long value, const std::vector<T>& list) {
    return value >= 0 && static_cast<unsigned long long>(value) < list.size();
}

// Characters handed out by how often their things are used, most used first (ties by order of
// the things), so that the common ones always get a character when there are too many.
template <class Key>
std::map<Key, char> assignCharacters(const std::map<Key, long long>& uses, std::string_view pool) {
    std::vector<std::pair<Key, long long>> order(uses.begin(), uses.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::map<Key, char> chars;
    for (std::size_t i = 0; i < order.size() && i < pool.size(); ++i) {
        chars[order[i].first] = pool[i];
    }
    return chars;
}

inline char spriteChar(int value) {
    static constexpr char digits[] = ".123456789abcdef";
    return value >= 0 && value < 16 ? digits[value] : '.';
}

// The largest scale (dividing `side` and the picture) at which the picture, `height` rows of
// `width` bytes, is made of squares of one colour. Which way up the rows are stored does not
// matter: the scale divides the height.
inline int pictureScale(const unsigned char* pixels, int width, int height, int side) {
    for (int s : {20, 10, 5, 4, 2}) {
        if (side % s != 0 || width % s != 0 || height % s != 0) {
            continue;
        }
        bool blocky = true;
        for (int y = 0; y < height && blocky; ++y) {
            const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * width;
            if (y % s != 0) {
                // The same as the first row of its squares.
                blocky = std::memcmp(row, row - static_cast<std::ptrdiff_t>(y % s) * width,
                                     static_cast<std::size_t>(width)) == 0;
                continue;
            }
            for (int x = 0; x < width && blocky; x += s) {
                blocky = std::memcmp(row + x, row + x + 1, static_cast<std::size_t>(s - 1)) == 0;
            }
        }
        if (blocky) {
            return s;
        }
    }
    return 1;
}

template <class Char> std::string art(int width, int height, int scale, Char charAt) {
    std::string out;
    for (int y = 0; y < height; y += scale) {
        for (int x = 0; x < width; x += scale) {
            out += charAt(x, y);
        }
        out += "\n";
    }
    return out;
}

// How many pixels of a picture each colour has.
using ColorCounts = std::array<std::size_t, 256>;

// The colours of `pixels`, counted.
inline ColorCounts countColors(std::span<const unsigned char> pixels) {
    // Eight tallies, one for each byte of a word read at once, so that runs of one colour do
    // not wait on the same counter and each byte costs no load of its own.
    std::array<std::array<std::uint32_t, 256>, 8> tallies{};
    std::size_t i = 0;
    for (; i + 8 <= pixels.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, pixels.data() + i, sizeof word);
        for (std::size_t k = 0; k < 8; ++k) {
            ++tallies[k][(word >> (8 * k)) & 0xFF];
        }
    }
    for (; i < pixels.size(); ++i) {
        ++tallies[0][pixels[i]];
    }
    ColorCounts counts{};
    for (std::size_t c = 0; c < counts.size(); ++c) {
        for (const auto& tally : tallies) {
            counts[c] += tally[c];
        }
    }
    return counts;
}

class GameWriter {
  public:
    GameWriter(const RPG& rpg, bool pngPictures) : rpg(rpg), pngPictures(pngPictures) {}
    SourceTree run();
    // After run(): for each backdrop, whether its words are text art and most of its pixels
    // are in colours without a character (so most differ from what the art paints).
    std::vector<bool> mostlyUnsaidBackdrops() const {
        std::vector<bool> unsaid(backdrops.size());
        for (std::size_t b = 0; b < unsaid.size(); ++b) {
            unsaid[b] = !pngPictures && mostlyUncharted(b);
        }
        return unsaid;
    }

  private:
    // Names (game_sources.cpp): every record kind's names in the sources, and the words for
    // conditions and tag actions.
    int sourceMaps() const;
    static std::vector<std::string> numbered(std::size_t count, const std::string& kind);
    void nameEverything();
    std::string tileName(int t);
    // A tag condition in the sources' words; empty when they cannot say it.
    std::string condition(int n) const;
    // "set NAME" or "clear NAME" for a tag action; empty when it cannot be said.
    std::string tagAction(int n) const;
    std::string palette(int p) const;
    std::string walkabout(int w) const;
    std::string backdrop(int b) const;
    bool isBox(int b) const { return b >= 1 && inRange(b, rpg.textboxes); }
    // Colours, palettes and the font (game_sources.cpp).
    const MaptileNode* tileset0() const;
    void chooseColorCharacters();
    char artChar(int color) const;
    // How many of the pixels are in colours that have no character of their own.
    std::size_t uncharted(const ColorCounts& counts) const {
        std::size_t n = 0;
        for (std::size_t c = 0; c < counts.size(); ++c) {
            n += charted[c] ? 0 : counts[c];
        }
        return n;
    }
    std::string colorName(int index) const { return "color-" + number(index); }
    std::string paletteFile() const;
    std::string fontFile() const;
    bool fontDraws(char c) const;
    // Text as a box line or choice can hold it: characters the font does not draw (and
    // control bytes) become spaces.
    std::string drawable(const std::string& text) const;
    // Pictures (picture_sources.cpp).
    // Sprite art of a picture, top row first; 0 where the picture has no pixel.
    static std::string spriteArt(const PaletteGraphics* picture, int width, int height);
    std::string spritesFile() const;
    // backdrops.txt, and with `pngPictures` a PNG file for each backdrop in the tree.
    std::string backdropsFile();
    // Backdrop `b` as text art (a sketch when most of its colours have no character).
    std::string backdropArt(std::size_t b) const;
    // Whether most pixels of backdrop `b` are in colours that have no character.
    bool mostlyUncharted(std::size_t b) const {
        return b < rpg.backdrops.size() &&
               uncharted(backdropColors[b]) * 2 > rpg.backdrops[b]->pixels.size();
    }
    // The picture in the master palette's colours, for an image editor.
    std::string backdropPng(const Backdrop& picture) const;
    // Battles and text boxes (story_sources.cpp).
    std::string battlesFile() const;
    std::string ifCondition(int n) const;
    std::string boxBlock(std::size_t b) const;
    std::string boxTextLines(const Textbox& box) const;
    std::string boxActionLines(const Textbox& box) const;
    std::string boxLookLines(const Textbox& box) const;
    std::string textFile() const;
    // Maps (map_sources.cpp).
    // How many doors of map m the sources write: every door up to the last one in use.
    int doorsWritten(int m) const;
    // The tileset's default passability is the walls its tiles bring into every map cell.
    int tileWalls(int t) const;
    static std::string wallWords(int walls);
    // The tile a tilemap value shows (an animated one counted from its pattern's start), or -1.
    int tileOfValue(int value) const;
    // The legend's words for one tilemap value with its walls; empty when they cannot say it.
    // The legend adds walls to the tile's own.
    std::string legendWords(int value, int walls);
    std::string mapFile(int m);
    // The legend, the tile layers and the battle zones.
    std::string layersText(const Map& map, int width, int height, bool sized);
    using LegendEntry = std::pair<int, int>; // tile value, walls
    // The layers of a map as the sources write them: how many, and whether the cells' walls are
    // given (passability of the map's size).
    struct MapLayers {
        const Map& map;
        int width, height;
        bool sized;
        int layers;
        bool walled;
    };
    static MapLayers mapLayers(const Map& map, int width, int height, bool sized);
    // The legend entry the cell of `layer` needs.
    LegendEntry cellEntry(const MapLayers& l, int layer, int x, int y) const;
    std::map<LegendEntry, long long> entryUses(const MapLayers& l) const;
    std::map<LegendEntry, char>
    legendCharacters(const std::map<LegendEntry, long long>& uses) const;
    std::string zonesText(const Map& map, int width, int height) const;
    std::string doorsText(int m, const Map& map, int width, int height) const;
    std::string npcsText(const Map& map, int width, int height) const;
    std::string tilesFile();      // picture_sources.cpp
    std::string gameFile() const; // game_sources.cpp
    std::string startLines() const;
    std::string heroLines() const;
    std::string itemAndShopLines() const;

    const RPG& rpg;
    bool pngPictures;
    SourceTree tree;
    std::vector<std::string> mapIds, palettes, walkabouts, backdrops, enemies, formations,
        formationSets, boxes, tags;
    std::array<bool, MaptileNode::tileCount> neededTiles{};
    std::vector<ColorCounts> backdropColors; // of each backdrop of rpg
    std::map<int, char> colorChar;
    std::array<char, 256> artChars{}; // colorChar for every colour, the fallback where it has none
    std::array<bool, 256> charted{};  // the colours colorChar gives a character
    std::array<bool, 256> named{};    // the colours pictures, palettes and boxes use
    int mostUsedColor = 0;
    char fallbackColor = '0';
};
