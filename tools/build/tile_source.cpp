#include "pixel_art.hpp"
#include "source_parsers.hpp"

namespace {

// Wall words after "walls": up, right, down, left, all, none. Returns the bits and moves `at`
// past the words it used.
unsigned char wallWords(const SourceLine& line, std::size_t& at) {
    unsigned char bits = 0;
    bool any = false;
    while (at < line.words.size()) {
        const std::string& w = line.words[at];
        if (w == "up") {
            bits |= walls::up;
        } else if (w == "right") {
            bits |= walls::right;
        } else if (w == "down") {
            bits |= walls::down;
        } else if (w == "left") {
            bits |= walls::left;
        } else if (w == "all") {
            bits |= walls::up | walls::right | walls::down | walls::left;
        } else if (w != "none") {
            break;
        }
        any = true;
        ++at;
    }
    if (!any) {
        line.fail("'walls' needs up, right, down, left, all or none");
    }
    return bits;
}

} // namespace

unsigned char readWallOptions(const SourceLine& line, std::size_t& at) {
    if (line.words[at] == "front") {
        ++at;
        return walls::front;
    }
    ++at; // "walls"
    return wallWords(line, at);
}

// tile NAME [at INDEX] [scale N] [walls DIRECTION...] [front], then the picture: 20 x 20 pixels
// in master-palette characters. The walls and the front mark go with the tile wherever a map
// uses it.
void readTile(GameBuild& game, SourceCursor& cursor) {
    const SourceLine& line = cursor.take();
    line.expectWords(2, 20);
    int index = -1;
    int scale = 1;
    unsigned char bits = 0;
    for (std::size_t at = 2; at < line.words.size();) {
        const std::string& w = line.words[at];
        if (w == "at") {
            index = line.number(at + 1, 0, MaptileNode::tileCount - 1);
            at += 2;
        } else if (w == "scale") {
            scale = artScale(line, at, Maptile::size);
            at += 2;
        } else if (w == "walls" || w == "front") {
            bits |= readWallOptions(line, at);
        } else {
            line.fail("unknown tile option '" + w + "'");
        }
    }
    if (index < 0) {
        index = game.nextTile;
        while (index < MaptileNode::tileCount &&
               game.tileDefined[static_cast<std::size_t>(index)]) {
            ++index;
        }
        if (index >= MaptileNode::tileCount) {
            line.fail("the tileset is full (160 tiles)");
        }
    }
    if (game.tileDefined[static_cast<std::size_t>(index)]) {
        line.fail("tile " + std::to_string(index) + " is already drawn");
    }
    game.symbols.define(SymbolKind::Tile, line.word(1), index, line.place);
    PixelArt art = readArt(cursor, Maptile::size, Maptile::size, scale, masterColorArt(game),
                           "tile '" + line.word(1) + "'");
    toMaptile(art, game.tileset().tiles[static_cast<std::size_t>(index)]);
    game.tileDefined[static_cast<std::size_t>(index)] = true;
    game.tileWalls[static_cast<std::size_t>(index)] = bits;
    game.nextTile = index + 1;
}

// animation 1|2 START OPERATION...: the tile animation pattern that map cells marked "anim 1"
// or "anim 2" follow. Operations: wait N, down N, up N (tile rows), next N, back N (tiles),
// reset; at most nine, and the pattern starts over after the last.
void readAnimation(GameBuild& game, const SourceLine& line) {
    line.expectWords(3, 3 + 2 * TileAnimationPattern::operationCount);
    int which = line.number(1, 1, 2);
    TileAnimationPattern& pattern = game.tileset().animations[static_cast<std::size_t>(which - 1)];
    pattern = TileAnimationPattern();
    pattern.startTile =
        static_cast<short>(game.symbols.require(SymbolKind::Tile, line.word(2), line.place));
    pattern.currentTile = pattern.startTile;
    static const std::pair<const char*, short> codes[] = {{"reset", 0}, {"up", 1},   {"down", 2},
                                                          {"next", 3},  {"back", 4}, {"wait", 5}};
    int count = 0;
    for (std::size_t at = 3; at < line.words.size(); ++count) {
        if (count == TileAnimationPattern::operationCount) {
            line.fail("an animation has at most 9 operations");
        }
        const std::string& w = line.words[at];
        short code = -1;
        for (const auto& [name, value] : codes) {
            code = w == name ? value : code;
        }
        if (code < 0) {
            line.fail("unknown animation operation '" + w + "'");
        }
        pattern.operations[static_cast<std::size_t>(count)] = code;
        if (code == 0) {
            ++at;
            continue;
        }
        pattern.operands[static_cast<std::size_t>(count)] =
            static_cast<short>(line.number(at + 1, 0, code == 5 ? 1000 : 159));
        at += 2;
    }
}
