/*
 * Reads tiles and tile animations into the tileset, and lists the words that the picture sources
 * understand. readTile() settles the slot, name and wall bits as it reads, but queues the painting
 * in game.settle, so the master colours are looked up only when that runs. readAnimation() fills
 * its pattern at once, except for the start tile, which may be defined further on and arrives
 * through the symbols. The wall words and readWallOptions() are visible to other sources, so walls
 * can be spelled the same way elsewhere.
 */
#include "pixel_art.hpp"
#include "source_parsers.hpp"
#include "world/geometry.hpp"

#include <algorithm>

const WordChoice wallWords[6] = {{"up", geometry::wallUp},     {"right", geometry::wallRight},
                                 {"down", geometry::wallDown}, {"left", geometry::wallLeft},
                                 {"all", geometry::allWalls},  {"none", 0}};

namespace {

// Wall words after "walls". Returns the bits and moves `at` past the words it used.
unsigned char readWallWords(const SourceLine& line, std::size_t& at) {
    unsigned char bits = 0;
    std::size_t first = at;
    while (at < line.words.size()) {
        // The first word that is not a wall ends the list and is left for the caller: after "walls
        // up left front", `at` rests on "front".
        auto it = std::find_if(std::begin(wallWords), std::end(wallWords),
                               [&](const WordChoice& c) { return line.words[at] == c.word; });
        if (it == std::end(wallWords)) {
            break;
        }
        bits = static_cast<unsigned char>(bits | it->value);
        ++at;
    }
    // Counts words and not bits, so "walls none" is accepted although it yields 0.
    if (at == first) {
        line.fail("'walls' needs " + listWords(wordsOf(wallWords)));
    }
    return bits;
}

// The numbers are the case labels in readTile(); "walls" and "front" share its default branch.
constexpr WordChoice tileOptions[] = {{"at", 0}, {"scale", 1}, {"walls", 2}, {"front", 3}};

// Animation operation codes as the tileset stores them.
constexpr WordChoice animationOperations[] = {{"reset", 0}, {"up", 1},   {"down", 2},
                                              {"next", 3},  {"back", 4}, {"wait", 5}};

} // namespace

// The word at `at` must exist and be "front" or "walls": whatever is not "front" is skipped as if
// it were "walls".
unsigned char readWallOptions(const SourceLine& line, std::size_t& at) {
    if (line.words[at] == "front") {
        ++at;
        return geometry::frontBit;
    }
    ++at; // "walls"
    return readWallWords(line, at);
}

// tile NAME [at INDEX] [scale N] [walls DIRECTION...] [front], then the picture: 20 x 20 pixels
// in master-palette characters. The walls and the front mark go with the tile wherever a map
// uses it.
void readTile(GameBuild& game, SourceCursor& cursor, const SourceLine& line) {
    int index = -1;
    int scale = 1;
    unsigned char bits = 0;
    // Each branch moves `at` past what it used. For "tile rock at 5 walls up front" it goes 2, 4,
    // 6, 7, and the last two options add their bits together.
    for (std::size_t at = 2; at < line.words.size();) {
        switch (chooseWord(line, at, tileOptions, "a tile option")) {
        case 0:
            index = line.number(at + 1, 0, MaptileNode::tileCount - 1);
            at += 2;
            break;
        case 1:
            scale = artScale(line, at, Maptile::size);
            at += 2;
            break;
        default:
            bits |= readWallOptions(line, at);
        }
    }
    // A tile without an index follows the last one read and skips slots already drawn: after one
    // at 40 comes 41, or 42 if 41 is taken.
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
    // Defined before the picture is read, so that a faulty picture does not make the name unknown
    // as well.
    game.symbols.define(SymbolKind::Tile, line.word(1), index, line.place);
    ArtRows rows =
        takeArtRows(cursor, Maptile::size, Maptile::size, scale, "tile '" + line.word(1) + "'");
    // The callback owns the rows, because it runs after this function has returned.
    game.settle.push_back([&game, rows = std::move(rows), index] {
        toMaptile(paintArt(rows, masterColorArt(game)),
                  game.tileset().tiles[static_cast<std::size_t>(index)]);
    });
    // Marked only once the rows are read, so a tile whose picture fails does not occupy its slot.
    game.tileDefined[static_cast<std::size_t>(index)] = true;
    game.tileWalls[static_cast<std::size_t>(index)] = bits;
    game.nextTile = index + 1;
}

// animation 1|2 START OPERATION...: the tile animation pattern that map cells marked "anim 1"
// or "anim 2" follow. Operations: wait N, down N, up N (tile rows), next N, back N (tiles),
// reset; at most nine, and the pattern starts over after the last.
void readAnimation(GameBuild& game, const SourceLine& line) {
    int which = line.number(1, 1, 2);
    SourcePlace& defined = game.animationPlace[static_cast<std::size_t>(which - 1)];
    // A line number above 0 marks the animation as taken.
    if (defined.line > 0) {
        line.fail("animation " + std::to_string(which) + " is already defined at " + defined.file +
                  ":" + std::to_string(defined.line));
    }
    // Recorded before the operations are read, so a second definition is reported even if this one
    // fails further down.
    defined = line.place;
    TileAnimationPattern& pattern = game.tileset().animations[static_cast<std::size_t>(which - 1)];
    // Starting from a fresh pattern leaves default values in the operations and operands that the
    // line does not give.
    pattern = TileAnimationPattern();
    TileAnimationPattern* target = &pattern;
    game.symbols.later(SymbolKind::Tile, line.word(2), line.wordPlace(2), [target](int tile) {
        target->startTile = static_cast<short>(tile);
        target->currentTile = target->startTile;
    });
    int count = 0;
    // The body moves `at`, by one word for "reset" and two for the others, while the loop header
    // counts operations, also after `continue`. "down 1 wait 5 reset" takes `at` from 3 to 5, 7
    // and 8 and stores the codes 2, 5, 0.
    for (std::size_t at = 3; at < line.words.size(); ++count) {
        if (count == TileAnimationPattern::operationCount) {
            line.fail("an animation has at most 9 operations");
        }
        short code =
            static_cast<short>(chooseWord(line, at, animationOperations, "an animation operation"));
        pattern.operations[static_cast<std::size_t>(count)] = code;
        if (code == 0) {
            ++at;
            continue;
        }
        // A wait may be up to 1000; the moves stop at 159, the last tile's index.
        pattern.operands[static_cast<std::size_t>(count)] =
            static_cast<short>(line.number(at + 1, 0, code == 5 ? 1000 : 159));
        at += 2;
    }
}

// Groups with literal words have no table behind them here, so a change to those words in a parser
// has to be repeated in this list.
void addPictureVocabulary(std::vector<VocabularyGroup>& groups) {
    groups.push_back({"tile options", wordsOf(tileOptions)});
    groups.push_back({"walls", wordsOf(wallWords)});
    groups.push_back({"animation operations", wordsOf(animationOperations)});
    groups.push_back({"directions", wordsOf(directionWords)});
    groups.push_back({"walkabout frames", wordsOf(frameReuseWords)});
    // Extends the group pushed just before, so it must directly follow the walkabout frames.
    groups.back().words.push_back("all");
    groups.push_back({"backdrops", {"scale", "png", "shadow"}});
    groups.push_back({"backdrop lines", backdropLineWords()});
    groups.push_back({"enemy sizes", wordsOf(enemySizeWords)});
    groups.push_back({"enemies", {"palette", "scale", "stats", "flags"}});
    groups.push_back({"battles", {"backdrop", "frequency"}});
    groups.push_back({"heroes", {"walkabout", "palette", "stats"}});
}
