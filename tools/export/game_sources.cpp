#include "game_sources.hpp"

#include "data/rpg.hpp"
#include "world/geometry.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Characters that may stand for a colour in 8-bit art, or for a map cell in a legend: no space,
// no quote or comment mark, none that starts a text line, and not '.', which marks empty cells
// and see-through sprite pixels.
constexpr std::string_view cellCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    "!$%&'()*+,/:;<=>?@[\\]^_`{}~";

constexpr int maxSourceMaps = 100;
// The walls and the front mark, which the sources have words for.
constexpr int expressibleWalls = geometry::allWalls | geometry::frontBit;
constexpr int maxSourceMapSide = 250;
constexpr int maxFormationSets = 255;

std::string number(long long n) {
    return std::to_string(n);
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

char spriteChar(int value) {
    static constexpr char digits[] = ".123456789abcdef";
    return value >= 0 && value < 16 ? digits[value] : '.';
}

class GameWriter {
  public:
    explicit GameWriter(const RPG& rpg) : rpg(rpg) {}

    SourceTree run() {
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
        tree["carried.txt"] = "";
        return tree;
    }

  private:
    // --- Names -----------------------------------------------------------------------------

    int sourceMaps() const {
        return std::max(1, std::min<int>(maxSourceMaps, static_cast<int>(rpg.maps.getSize())));
    }

    static std::vector<std::string> numbered(std::size_t count, const std::string& kind) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) {
            names.push_back(kind + "-" + number(static_cast<long long>(i)));
        }
        return names;
    }

    void nameEverything() {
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
        tagNames.take("always", "");
        tagNames.take("never", "");
        tagNames.take("not", "");
        for (std::size_t t = 0; t < rpg.tags.size(); ++t) {
            tags.push_back(t < 2 ? ""
                                 : tagNames.take(slug(rpg.tags[t]->getName()),
                                                 "tag-" + number(static_cast<long long>(t))));
        }
        UniqueNames enemyNames;
        std::size_t enemyCount = std::max<std::size_t>(rpg.enemies.size(), !rpg.formations.empty());
        for (std::size_t e = 0; e < enemyCount; ++e) {
            // The enemy's own name is its name in the sources, when that can be one.
            std::string own = e < rpg.enemies.size() ? fieldText(rpg.enemies[e]->name) : "";
            bool usable = !own.empty() && sourceWord(own) == own && own != "placeholder";
            enemies.push_back(enemyNames.take(usable ? own : "", "enemy-" + number(e)));
        }
    }

    std::string tileName(int t) {
        neededTiles[static_cast<std::size_t>(t)] = true;
        return "tile-" + number(t);
    }

    // A tag condition in the sources' words; empty when they cannot say it.
    std::string condition(int n) const {
        if (n == 1) {
            return "always";
        }
        if (n == 0) {
            return "never";
        }
        int tag = n < 0 ? -n : n;
        if (tag >= 2 && tag < static_cast<int>(tags.size())) {
            return (n < 0 ? "not " : "") + tags[static_cast<std::size_t>(tag)];
        }
        return {};
    }

    // "set NAME" or "clear NAME" for a tag action; empty when it cannot be said.
    std::string tagAction(int n) const {
        int tag = n < 0 ? -n : n;
        if (tag >= 2 && tag < static_cast<int>(tags.size())) {
            return (n < 0 ? "clear " : "set ") + tags[static_cast<std::size_t>(tag)];
        }
        return {};
    }

    std::string palette(int p) const {
        return palettes[inRange(p, rpg.palettes) ? static_cast<std::size_t>(p) : 0];
    }
    std::string walkabout(int w) const {
        return walkabouts[inRange(w, rpg.walkabouts) ? static_cast<std::size_t>(w) : 0];
    }
    std::string backdrop(int b) const {
        return backdrops[inRange(b, rpg.backdrops) ? static_cast<std::size_t>(b) : 0];
    }
    bool isBox(int b) const { return b >= 1 && inRange(b, rpg.textboxes); }

    // --- Colours and palettes ----------------------------------------------------------------

    const MaptileNode* tileset0() const {
        const MaptileNode* node = rpg.tilesets.at(0);
        return node && !node->tiles.empty() ? node : nullptr;
    }

    void chooseColorCharacters() {
        std::map<int, long long> uses;
        if (const MaptileNode* node = tileset0()) {
            for (const Maptile& tile : node->tiles) {
                for (auto p : tile.pixels) {
                    ++uses[p & 0xFF];
                }
            }
        }
        for (const auto& b : rpg.backdrops) {
            for (auto p : b->pixels) {
                ++uses[p];
            }
        }
        uses[0]; // blank stand-in pictures are drawn in colour 0
        colorChar = assignCharacters(uses, cellCharacters);
        fallbackColor = colorChar.empty() ? '0' : colorChar.begin()->second;
        for (const auto& [color, c] : colorChar) {
            if (uses[color] > uses[mostUsedColor] || colorChar.count(mostUsedColor) == 0) {
                mostUsedColor = color;
            }
        }
        if (!colorChar.empty()) {
            fallbackColor = colorChar[mostUsedColor];
        }
    }

    char artChar(int color) const {
        auto it = colorChar.find(color);
        return it == colorChar.end() ? fallbackColor : it->second;
    }

    std::string colorName(int index) const { return "color-" + number(index); }

    std::string paletteFile() const {
        std::string out = "# The master palette: color INDEX CHARACTER NAME RED GREEN BLUE.\n";
        for (int i = 0; i < MasterPalette::colorCount; ++i) {
            Color c;
            if (rpg.masterPalette && i < static_cast<int>(rpg.masterPalette->colors.size())) {
                c = rpg.masterPalette->colors[static_cast<std::size_t>(i)];
            }
            auto component = [](short v) { return number(std::clamp<short>(v, 0, 63)); };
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

    // --- Font --------------------------------------------------------------------------------

    std::string fontFile() const {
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
        for (int first = 0; first < Font::glyphCount; first += perRow) {
            out += "glyphs " + number(first) + "\n";
            for (int y = 0; y < Character::glyphSize; ++y) {
                for (int g = 0; g < perRow; ++g) {
                    const Character& glyph =
                        rpg.font->characters[static_cast<std::size_t>(first + g)];
                    for (int x = 0; x < Character::glyphSize; ++x) {
                        bool set = glyph.cell(Character::glyphSize - y, x + 1) == Character::GLYPH;
                        out += set ? '#' : '.';
                    }
                    out += g + 1 < perRow ? " " : "\n";
                }
            }
        }
        return out;
    }

    bool fontDraws(char c) const {
        auto code = static_cast<unsigned char>(c);
        return code == ' ' || (rpg.font && !(rpg.font->characters[code] == Character()));
    }

    // Text as a box line or choice can hold it: characters the font does not draw (and
    // control bytes) become spaces.
    std::string drawable(const std::string& text) const {
        std::string out;
        for (char c : text) {
            auto u = static_cast<unsigned char>(c);
            out += (u < 0x20 || u == 0x7F || !fontDraws(c)) ? ' ' : c;
        }
        return out;
    }

    // --- Pictures ----------------------------------------------------------------------------

    // The largest scale (dividing `side` and the picture) at which the picture is made of
    // squares of one colour.
    template <class Pixel> static int pictureScale(int width, int height, int side, Pixel pixel) {
        for (int s : {20, 10, 5, 4, 2}) {
            if (side % s != 0 || width % s != 0 || height % s != 0) {
                continue;
            }
            bool blocky = true;
            for (int y = 0; y < height && blocky; ++y) {
                for (int x = 0; x < width && blocky; ++x) {
                    blocky = pixel(x, y) == pixel(x - x % s, y - y % s);
                }
            }
            if (blocky) {
                return s;
            }
        }
        return 1;
    }

    template <class Char> static std::string art(int width, int height, int scale, Char charAt) {
        std::string out;
        for (int y = 0; y < height; y += scale) {
            for (int x = 0; x < width; x += scale) {
                out += charAt(x, y);
            }
            out += "\n";
        }
        return out;
    }

    // Sprite art of a picture, top row first; 0 where the picture has no pixel.
    static std::string spriteArt(const PaletteGraphics* picture, int width, int height) {
        return art(width, height, 1, [&](int x, int y) {
            if (!picture || picture->width != width || picture->height != height) {
                return '.';
            }
            return spriteChar(picture->getPixel((height - 1 - y) * width + x));
        });
    }

    std::string spritesFile() const {
        static const char* directions[] = {"up", "right", "down", "left"};
        std::string out = "# Walkabouts: eight frames of 20 x 20, '.' see-through, 1-9 and a-f the "
                          "palette entries.\n";
        for (std::size_t w = 0; w < walkabouts.size(); ++w) {
            out += "\nwalkabout " + walkabouts[w] + "\n";
            const WalkaboutGraphics* set =
                w < rpg.walkabouts.size() ? rpg.walkabouts[w].get() : nullptr;
            for (int f = 0; f < WalkaboutGraphics::frameCount; ++f) {
                std::string frame = std::string(directions[f / 2]) + " " + number(f % 2);
                const PaletteGraphics* picture =
                    set ? &set->frames[static_cast<std::size_t>(f)] : nullptr;
                int same = -1;
                for (int g = 0; g < f && set; ++g) {
                    if (set->frames[static_cast<std::size_t>(g)] == *picture) {
                        same = g;
                        break;
                    }
                }
                if (same >= 0 || (!set && f > 0)) {
                    same = std::max(same, 0);
                    out += frame + " same " + directions[same / 2] + " " + number(same % 2) + "\n";
                    continue;
                }
                out += frame + "\n" + spriteArt(picture, 20, 20);
            }
        }
        out += "\n# Enemies: enemy NAME small|medium|large palette PALETTE and the picture.\n";
        static const char* classes[] = {"small", "medium", "large"};
        static const int sides[] = {34, 50, 80};
        for (std::size_t e = 0; e < enemies.size(); ++e) {
            const Enemy* enemy = e < rpg.enemies.size() ? rpg.enemies[e].get() : nullptr;
            int size = enemy && enemy->size >= 0 && enemy->size <= 2 ? enemy->size : 0;
            const auto* pictures = size == 0   ? &rpg.smallEnemyGraphics
                                   : size == 1 ? &rpg.mediumEnemyGraphics
                                               : &rpg.largeEnemyGraphics;
            const PaletteGraphics* picture =
                enemy && inRange(enemy->picture, *pictures)
                    ? (*pictures)[static_cast<std::size_t>(enemy->picture)].get()
                    : nullptr;
            out += "\nenemy " + sourceWord(enemies[e]) + " " + classes[size] + " palette " +
                   palette(enemy ? enemy->palette : 0) + "\n" +
                   spriteArt(picture, sides[size], sides[size]);
        }
        return out;
    }

    std::string backdropsFile() const {
        std::string out = "# Backdrops: 320 x 200 pictures in the colours' characters.\n";
        for (std::size_t b = 0; b < backdrops.size(); ++b) {
            const Backdrop* picture = b < rpg.backdrops.size() ? rpg.backdrops[b].get() : nullptr;
            auto pixel = [&](int x, int y) {
                return picture ? picture->pixels[static_cast<std::size_t>((199 - y) * 320 + x)] : 0;
            };
            int scale = pictureScale(320, 200, 20, pixel);
            out += "\nbackdrop " + backdrops[b] + " scale " + number(scale) + "\n" +
                   art(320, 200, scale, [&](int x, int y) { return artChar(pixel(x, y)); });
        }
        return out;
    }

    // --- Battles -----------------------------------------------------------------------------

    std::string battlesFile() const {
        std::string out = "# Formations: formation NAME backdrop BACKDROP, then ENEMY X Y lines.\n";
        for (std::size_t f = 0; f < formations.size(); ++f) {
            const EnemyFormation& formation = *rpg.formations[f];
            out +=
                "\nformation " + formations[f] + " backdrop " + backdrop(formation.backdrop) + "\n";
            int written = 0;
            for (int s = 0; s < EnemyFormation::slots; ++s) {
                int enemy = formation.enemies[static_cast<std::size_t>(s)] - 1;
                if (!inRange(enemy, rpg.enemies)) {
                    continue;
                }
                out +=
                    "  " + sourceWord(enemies[static_cast<std::size_t>(enemy)]) + " " +
                    number(std::clamp<int>(formation.posX[static_cast<std::size_t>(s)], -80, 320)) +
                    " " +
                    number(std::clamp<int>(formation.posY[static_cast<std::size_t>(s)], -80, 200)) +
                    "\n";
                ++written;
            }
            if (written == 0) {
                out += "  " + sourceWord(enemies[0]) + " 0 0\n";
            }
        }
        out += "\n# Formation sets: formation-set NAME frequency N FORMATION...\n";
        for (std::size_t s = 0; s < formationSets.size(); ++s) {
            const EnemyFormationSet& set = *rpg.formationSets[s];
            out += "formation-set " + formationSets[s] + " frequency " +
                   number(std::clamp<int>(set.battleFrequency, 1, 100));
            int written = 0;
            for (short entry : set.formations) {
                if (inRange(entry - 1, rpg.formations)) {
                    out += " " + formations[static_cast<std::size_t>(entry - 1)];
                    ++written;
                }
            }
            // A set names at least one formation; carried bytes say what it really holds.
            out += (written == 0 ? " " + formations[0] : "") + "\n";
        }
        return out;
    }

    // --- Text boxes --------------------------------------------------------------------------

    std::string ifCondition(int n) const {
        std::string c = condition(n);
        return n == -1 || c.empty() ? "" : " if " + c;
    }

    std::string boxBlock(std::size_t b) const {
        const Textbox& box = *rpg.textboxes[b];
        std::string out = "\nbox " + boxes[b] + "\n";
        int last = -1;
        for (int l = 0; l < TextboxFields::lineCount; ++l) {
            if (box.lines[static_cast<std::size_t>(l)][0] != '\0') {
                last = l;
            }
        }
        for (int l = 0; l <= last; ++l) {
            std::string text = drawable(fieldText(box.lines[static_cast<std::size_t>(l)]));
            out += text.empty() ? "|\n" : "| " + text + "\n";
        }
        if (box.choiceboxEnabled) {
            auto choice = [&](const char* key, const auto& text, short tag) {
                std::string action = tagAction(tag);
                return std::string(key) + " " + quotedText(drawable(fieldText(text))) +
                       (action.empty() ? "" : " " + action) + "\n";
            };
            out += choice("choice1", box.choice1, box.choiceTag1);
            out += choice("choice2", box.choice2, box.choiceTag2);
        }
        std::string set1 = tagAction(box.setTagParameter1);
        std::string set2 = tagAction(box.setTagParameter2);
        if (!set1.empty()) {
            out += set1 + "\n";
            if (!set2.empty()) {
                out += set2 + "\n";
            }
            if (box.setTagConditional != 1 && !condition(box.setTagConditional).empty()) {
                out += "tags-if " + condition(box.setTagConditional) + "\n";
            }
        }
        if (isBox(box.jumpParameter)) {
            out += "jump " + boxes[static_cast<std::size_t>(box.jumpParameter)] +
                   ifCondition(box.jumpConditional) + "\n";
        }
        if (box.battleConditional != 0 && inRange(box.enemyFormation, rpg.formations)) {
            out += "battle " + formations[static_cast<std::size_t>(box.enemyFormation)] +
                   ifCondition(box.battleConditional) + "\n";
        }
        if (isBox(box.nextTextbox)) {
            out += "next " + boxes[static_cast<std::size_t>(box.nextTextbox)] +
                   ifCondition(box.jumpAfterConditional) + "\n";
        }
        if (box.backdrop > 0 && inRange(box.backdrop - 1, rpg.backdrops)) {
            out += "over " + backdrops[static_cast<std::size_t>(box.backdrop - 1)] + "\n";
        }
        if (box.verticalPosition > 0 && box.verticalPosition <= 40) {
            out += "position " + number(box.verticalPosition) + "\n";
        }
        if (box.shrink > 0 && box.shrink <= 20) {
            out += "shrink " + number(box.shrink) + "\n";
        }
        if (box.textColor > 0 && box.textColor < 256) {
            out += "text-color " + colorName(box.textColor) + "\n";
        }
        if (box.boxStyle > 0 && box.boxStyle <= 14) {
            out += "style " + number(box.boxStyle) + "\n";
        }
        out += box.hideBox ? "no-box\n" : "";
        out += box.opaque ? "opaque\n" : "";
        return out;
    }

    std::string textFile() const {
        std::string out = "# Text boxes. Box 0 stands for \"no box\" and is not written here.\n";
        for (std::size_t b = 1; b < boxes.size(); ++b) {
            out += boxBlock(b);
        }
        return out;
    }

    // --- Maps --------------------------------------------------------------------------------

    // How many doors of map m the sources write: every door up to the last one in use.
    int doorsWritten(int m) const {
        const Map* map = rpg.maps.at(static_cast<unsigned>(m));
        int count = 0;
        for (int d = 0; map && d < Map::doorCount; ++d) {
            const DoorLocation& door = map->doors[static_cast<std::size_t>(d)];
            if (door.isEnabled() || !door.links.empty() || door.getX() != 0 || door.getY() != 0) {
                count = d + 1;
            }
        }
        return count;
    }

    // The tileset's default passability is the walls its tiles bring into every map cell.
    int tileWalls(int t) const {
        if (rpg.defPasses.empty() || t < 0 || t >= MaptileNode::tileCount) {
            return 0;
        }
        int bits = 0;
        for (int k = 0; k < DefPass::planes; ++k) {
            bits |=
                rpg.defPasses[0]->flags[static_cast<std::size_t>(k)][static_cast<std::size_t>(t)]
                    ? 1 << k
                    : 0;
        }
        return bits & expressibleWalls;
    }

    static std::string wallWords(int walls) {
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
    int tileOfValue(int value) const {
        if (value < MaptileNode::tileCount) {
            return value;
        }
        const MaptileNode* node = rpg.tilesets.at(0);
        int which = value < 208 ? 1 : 2;
        int start = node ? node->animations[static_cast<std::size_t>(which - 1)].startTile : 0;
        int tile = start + value - (which == 1 ? 160 : 208);
        return start < 0 || tile >= MaptileNode::tileCount ? -1 : tile;
    }

    // The legend's words for one tilemap value with its walls; empty when they cannot say it.
    // The legend adds walls to the tile's own.
    std::string legendWords(int value, int walls) {
        int tile = tileOfValue(value);
        if (tile < 0) {
            return {};
        }
        std::string words = tileName(tile);
        if (value >= MaptileNode::tileCount) {
            words += " anim " + number(value < 208 ? 1 : 2);
        }
        return words + wallWords(walls & ~tileWalls(tile));
    }

    std::string mapFile(int m) {
        const Map* map = rpg.maps.at(static_cast<unsigned>(m));
        static const Map empty;
        if (!map) {
            map = &empty;
        }
        const Tilemap& tiles = map->tilemap;
        int width = tiles.getWidth();
        int height = tiles.getHeight();
        bool sized =
            width >= 1 && height >= 1 && width <= maxSourceMapSide && height <= maxSourceMapSide;
        if (!sized) {
            width = height = 1;
        }
        std::string out = "map " + mapIds[static_cast<std::size_t>(m)] + " " +
                          quotedText(std::string(map->name, strnlen(map->name, Map::nameSize))) +
                          "\n";
        out += "size " + number(width) + " " + number(height) + "\n";
        if (map->edgeMode == 1) {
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

    // The legend, the tile layers and the battle zones.
    std::string layersText(const Map& map, int width, int height, bool sized) {
        const Tilemap& tiles = map.tilemap;
        const int layers = sized ? std::min(3, 1 + tiles.getUpperLayerCount()) : 1;
        const bool walled =
            sized && map.passability.getWidth() == width && map.passability.getHeight() == height;
        using Entry = std::pair<int, int>; // tile value, walls
        // The entry each layer's cell needs: a cell's walls go with its middle tile when it has
        // one, else with its ground tile, as the build decides them; the others keep their
        // tile's own walls (an overhead tile adds its own to the cell's).
        auto entryAt = [&](int layer, int x, int y) -> Entry {
            int value = sized ? tiles.getTile(x, y, layer) : 0;
            bool middle = layers > 1 && tiles.getTile(x, y, 1) > 0;
            if ((layer == 0 && !middle) || layer == 1) {
                return {value, walled ? map.passability.getTile(x, y) & expressibleWalls : 0};
            }
            return {value, tileWalls(tileOfValue(value))};
        };
        std::map<Entry, long long> uses;
        for (int layer = 0; layer < layers; ++layer) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    Entry e = entryAt(layer, x, y);
                    if (layer == 0 || e.first > 0) {
                        ++uses[e];
                    }
                }
            }
        }
        std::map<Entry, std::string> words;
        for (auto it = uses.begin(); it != uses.end();) {
            std::string w = legendWords(it->first.first, it->first.second);
            if (w.empty()) {
                it = uses.erase(it);
            } else {
                words[it->first] = w;
                ++it;
            }
        }
        if (uses.empty()) {
            uses[{0, 0}] = 1;
            words[{0, 0}] = tileName(0);
        }
        std::map<Entry, char> chars = assignCharacters(uses, cellCharacters);
        char common = chars.begin()->second;
        for (const auto& [e, c] : chars) {
            if (uses[e] > uses[chars.begin()->first]) {
                common = c;
            }
        }
        std::string out = "legend\n";
        for (const auto& [e, c] : chars) {
            out += std::string("  ") + c + " " + words[e] + "\n";
        }
        static const char* layerNames[] = {"ground", "middle", "overhead"};
        for (int layer = 0; layer < layers; ++layer) {
            out += std::string(layerNames[layer]) + "\n";
            out += art(width, height, 1, [&](int x, int y) {
                Entry e = entryAt(layer, x, y);
                if (layer > 0 && e.first == 0) {
                    return '.';
                }
                auto it = chars.find(e);
                return it == chars.end() ? common : it->second;
            });
        }
        if (sized && map.zones.getWidth() == width && map.zones.getHeight() == height) {
            std::map<int, long long> zoneUses;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    int v = map.zones.getTile(x, y);
                    if (v > 0 && v <= static_cast<int>(formationSets.size())) {
                        ++zoneUses[v];
                    }
                }
            }
            std::map<int, char> zoneChars = assignCharacters(zoneUses, cellCharacters);
            out += "zones\n" + art(width, height, 1, [&](int x, int y) {
                       auto it = zoneChars.find(map.zones.getTile(x, y));
                       return it == zoneChars.end() ? '.' : it->second;
                   });
            for (const auto& [v, c] : zoneChars) {
                out += std::string("zone ") + c + " " +
                       formationSets[static_cast<std::size_t>(v - 1)] + "\n";
            }
        }
        return out;
    }

    std::string doorsText(int m, const Map& map, int width, int height) const {
        std::string out;
        for (int d = 0; d < doorsWritten(m); ++d) {
            const DoorLocation& door = map.doors[static_cast<std::size_t>(d)];
            bool inside =
                door.getX() >= 0 && door.getY() >= 0 && door.getX() < width && door.getY() < height;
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
                   number(inside ? door.getY() : 0) + " to " +
                   mapIds[static_cast<std::size_t>(toMap)] + " door-" + number(toDoor) + "\n";
        }
        return out;
    }

    std::string npcsText(const Map& map, int width, int height) const {
        static const char* directions[] = {"up", "right", "down", "left"};
        static const char* moves[] = {"stand",  "wander",  "pace", "clockwise", "counter-clockwise",
                                      "random", "in-place"};
        static const int pixels[] = {0, 1, 2, 10, 4, 5};
        std::string out;
        std::size_t count = std::min<std::size_t>(map.npcs.size(), NPCLocationList::slotCount);
        for (std::size_t k = 0; k < count; ++k) {
            const NPC& npc = *map.npcs[k];
            const NPCLocation* place = map.npcLocations.at(static_cast<unsigned>(k));
            bool placed = place && place->getID() == static_cast<short>(k) && place->startX >= 0 &&
                          place->startY >= 0 && place->startX < width && place->startY < height &&
                          place->startDirection >= 0 && place->startDirection <= 3;
            out += "npc npc-" + number(static_cast<long long>(k)) + " " +
                   number(placed ? place->startX : 0) + " " + number(placed ? place->startY : 0) +
                   " " + directions[placed ? place->startDirection : 0] + "\n";
            out +=
                "  walkabout " + walkabout(npc.picture) + " palette " + palette(npc.palette) + "\n";
            if (npc.moveType > 0 && npc.moveType <= 8) {
                out +=
                    "  move " +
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
                std::string action = tagAction(static_cast<short>(npc.usable + 1000));
                if (action.rfind("set ", 0) == 0) {
                    out += "  once " + action.substr(4) + "\n";
                }
            }
        }
        return out;
    }

    // --- Tiles -------------------------------------------------------------------------------

    std::string tilesFile() {
        const MaptileNode* node = rpg.tilesets.at(0);
        std::string out = "# The tileset: tile NAME at N and 20 rows of colour characters.\n";
        std::string animations;
        for (int k = 0; node && k < 2; ++k) {
            const TileAnimationPattern& p = node->animations[static_cast<std::size_t>(k)];
            if (p == TileAnimationPattern() || p.startTile < 0 ||
                p.startTile >= MaptileNode::tileCount) {
                continue;
            }
            animations += "animation " + number(k + 1) + " " + tileName(p.startTile);
            int last = -1;
            for (int i = 0; i < TileAnimationPattern::operationCount; ++i) {
                if (p.operations[static_cast<std::size_t>(i)] != 0 ||
                    p.operands[static_cast<std::size_t>(i)] != 0) {
                    last = i;
                }
            }
            static const char* names[] = {"reset", "up", "down", "next", "back", "wait"};
            for (int i = 0; i <= last; ++i) {
                int code = p.operations[static_cast<std::size_t>(i)];
                int operand = p.operands[static_cast<std::size_t>(i)];
                bool fits =
                    code >= 1 && code <= 5 && operand >= 0 && operand <= (code == 5 ? 1000 : 159);
                animations += fits ? std::string(" ") + names[code] + " " + number(operand)
                                   : std::string(" reset");
            }
            animations += "\n";
        }
        for (int t = 0; t < MaptileNode::tileCount; ++t) {
            const Maptile* tile =
                tileset0() ? &tileset0()->tiles[static_cast<std::size_t>(t)] : nullptr;
            bool blank = !tile || std::all_of(tile->pixels.begin(), tile->pixels.end(),
                                              [](auto p) { return p == 0; });
            if (blank && !neededTiles[static_cast<std::size_t>(t)]) {
                continue;
            }
            auto pixel = [&](int x, int y) {
                return tile ? tile->pixels[static_cast<std::size_t>((19 - y) * 20 + x)] & 0xFF : 0;
            };
            int scale = pictureScale(20, 20, 20, pixel);
            out += "\ntile " + tileName(t) + " at " + number(t) +
                   (scale > 1 ? " scale " + number(scale) : "") + wallWords(tileWalls(t)) + "\n" +
                   art(20, 20, scale, [&](int x, int y) { return artChar(pixel(x, y)); });
        }
        if (!animations.empty()) {
            out += "\n# Tile animations: animation 1|2 START OPERATION...\n" + animations;
        }
        return out;
    }

    // --- The root file -----------------------------------------------------------------------

    std::string gameFile() const {
        std::string out = "# Exported by rpgplay-export; rpgplay-build compiles it back.\n";
        if (rpg.browse) {
            out += "title " + quotedText(fieldText(rpg.browse->firstText)) + "\n";
            out += "about " + quotedText(fieldText(rpg.browse->secondText)) + "\n";
        }
        out += "\n";
        for (const char* file : {"palette.txt", "font.txt", "tiles.txt", "sprites.txt",
                                 "backdrops.txt", "battles.txt", "text.txt"}) {
            out += std::string("include ") + file + "\n";
        }
        for (const std::string& id : mapIds) {
            out += "include maps/" + id + ".txt\n";
        }
        out += "\ntitle-backdrop " + backdrop(rpg.general.titleBackdrop) + "\n";
        int start = rpg.general.startMap;
        const Map* startMap = start >= 0 && start < sourceMaps()
                                  ? rpg.maps.at(static_cast<unsigned>(start))
                                  : nullptr;
        int x = rpg.general.startX;
        int y = rpg.general.startY;
        bool inside = startMap && x >= 0 && y >= 0 && x < startMap->tilemap.getWidth() &&
                      y < startMap->tilemap.getHeight() && x <= 250 && y <= 250;
        out += "start " + mapIds[startMap ? static_cast<std::size_t>(start) : 0] + " " +
               number(inside ? x : 0) + " " + number(inside ? y : 0) + "\n\n";
        for (std::size_t t = 2; t < tags.size(); ++t) {
            out += "tag " + tags[t] + " " + quotedText(rpg.tags[t]->getName()) + "\n";
        }
        std::size_t heroes = std::max<std::size_t>(1, rpg.heroes.size());
        for (std::size_t h = 0; h < heroes; ++h) {
            const Hero* hero = h < rpg.heroes.size() ? rpg.heroes[h].get() : nullptr;
            out += "hero " + quotedText(hero ? fieldText(hero->name) : "") + " walkabout " +
                   walkabout(hero ? hero->walkaboutSprite : 0) + " palette " +
                   palette(hero ? hero->walkaboutPalette : 0) + "\n";
        }
        out += "\ninclude carried.txt\n";
        return out;
    }

    const RPG& rpg;
    SourceTree tree;
    std::vector<std::string> mapIds, palettes, walkabouts, backdrops, enemies, formations,
        formationSets, boxes, tags;
    std::array<bool, MaptileNode::tileCount> neededTiles{};
    std::map<int, char> colorChar;
    int mostUsedColor = 0;
    char fallbackColor = '0';
};

} // namespace

SourceTree writeGameSources(const RPG& rpg) {
    return GameWriter(rpg).run();
}
