/*
 * Reads the eight frames of a walkabout, each drawn or copied from an earlier one, and adds the
 * set to the game. The art stays in `frames` while the block is read, with `drawn` telling which
 * entries are filled; only then is it converted to the stored form. A line that fails ends the
 * whole read before the name is defined, whereas a missing frame is just noted and the set is
 * still added. The direction words and directionNumber() are open to other sources as well.
 */
#include "pixel_art.hpp"
#include "source_parsers.hpp"
#include "world/geometry.hpp"

#include <algorithm>

// The order matters as well as the numbers: readWalkabout() picks a word by position when it names
// a missing frame.
const WordChoice directionWords[4] = {{"up", geometry::UP},
                                      {"right", geometry::RIGHT},
                                      {"down", geometry::DOWN},
                                      {"left", geometry::LEFT}};
const WordChoice frameReuseWords[2] = {{"mirror", 1}, {"same", 0}};

int directionNumber(const SourceLine& line, std::size_t at) {
    return chooseWord(line, at, directionWords, "a direction");
}

namespace {

// "DIRECTION FRAME" at word `at` as a frame index of the set.
int frameIndex(const SourceLine& line, std::size_t at) {
    // Frames of one direction lie side by side. With two per direction, direction number 2 and
    // frame 1 give index 5.
    return directionNumber(line, at) * WalkaboutGraphics::framesPerDirection +
           line.number(at + 1, 0, WalkaboutGraphics::framesPerDirection - 1);
}

PixelArt readFrame(SourceCursor& cursor, const std::string& what) {
    return readArt(cursor, WalkaboutGraphics::frameSize, WalkaboutGraphics::frameSize, 1,
                   spriteArtValue, what);
}

} // namespace

// walkabout NAME, then its eight frames, each "DIRECTION FRAME" and 20 rows of sprite art,
// or "DIRECTION FRAME mirror|same DIRECTION FRAME" to reuse a frame drawn above (mirrored left
// to right, or as it is). "all" and 20 rows draws one picture for every frame.
void readWalkabout(GameBuild& game, SourceCursor& cursor, const SourceLine& header) {
    std::string name = header.word(1);
    std::array<PixelArt, WalkaboutGraphics::frameCount> frames;
    std::array<bool, WalkaboutGraphics::frameCount> drawn{};
    BlockKeywords keywords(cursor, [](const std::string& word) {
        return word == "all" || std::any_of(std::begin(directionWords), std::end(directionWords),
                                            [&](const WordChoice& d) { return word == d.word; });
    });
    const char* frameUsage = "DIRECTION FRAME [mirror|same DIRECTION FRAME]";
    while (moreInBlock(cursor)) {
        const SourceLine& line = cursor.take();
        if (line.word(0) == "all") {
            checkWordCount(line, "all", 1, 1, nullptr);
            PixelArt art = readFrame(cursor, "walkabout '" + name + "'");
            // One picture fills the whole set, replacing frames read above it. Since all are now
            // marked drawn, a direction line after it is refused as a repeat.
            frames.fill(art);
            drawn.fill(true);
            continue;
        }
        // Lets 2 to 5 words through; the second check below then turns away 3 and 4, a reuse that
        // is cut short.
        checkWordCount(line, frameUsage, 2, 5, nullptr);
        int index = frameIndex(line, 0);
        std::string what = "walkabout '" + name + "' " + line.word(0) + " " + line.word(1);
        if (drawn[static_cast<std::size_t>(index)]) {
            line.fail(what + " is already drawn");
        }
        if (line.words.size() == 2) {
            frames[static_cast<std::size_t>(index)] = readFrame(cursor, what);
        } else {
            checkWordCount(line, frameUsage, 5, 5, nullptr);
            bool mirror = chooseWord(line, 2, frameReuseWords, "a way to reuse a frame") == 1;
            int from = frameIndex(line, 3);
            // Reuse looks only backwards. It also rules out a frame that names itself, as its own
            // mark is not set until the end of the loop.
            if (!drawn[static_cast<std::size_t>(from)]) {
                line.fail(line.word(3) + " " + line.word(4) + " is not drawn yet");
            }
            const PixelArt& source = frames[static_cast<std::size_t>(from)];
            // The frame gets its own copy, so it can in turn be the source for a later line.
            frames[static_cast<std::size_t>(index)] = mirror ? source.mirrored() : source;
        }
        drawn[static_cast<std::size_t>(index)] = true;
    }
    // Only the first gap is reported. Index 5 reads as the third direction word and frame 1, "down
    // 1".
    for (int i = 0; i < WalkaboutGraphics::frameCount; ++i) {
        if (!drawn[static_cast<std::size_t>(i)]) {
            // Still defined, so that what names it is not reported as well.
            game.errors.add(header.place, "walkabout '" + name + "' has no frame " +
                                              directionWords[i / 2].word + " " +
                                              std::to_string(i % 2));
            break;
        }
    }
    auto set = std::make_unique<WalkaboutGraphics>();
    for (int i = 0; i < WalkaboutGraphics::frameCount; ++i) {
        toPaletteGraphics(frames[static_cast<std::size_t>(i)],
                          set->frames[static_cast<std::size_t>(i)]);
    }
    // The number is the index the set is about to get. A duplicate name fails here, before the
    // list grows, which keeps numbers and positions in step.
    game.symbols.define(SymbolKind::Walkabout, name, static_cast<int>(game.rpg.walkabouts.size()),
                        header.place);
    game.rpg.walkabouts.push_back(std::move(set));
}
