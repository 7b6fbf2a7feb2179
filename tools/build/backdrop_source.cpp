#include "pixel_art.hpp"
#include "png_art.hpp"
#include "source_parsers.hpp"

#include <array>
#include <exception>
#include <memory>

namespace {

// Writes `text` with the game font into the art, each font pixel a scale x scale square, with
// an optional shadow one square down and right.
void drawText(GameBuild& game, PixelArt& art, const SourceLine& line) {
    int x0 = line.number(1, -320, 320);
    int y0 = line.number(2, -200, 200);
    int scale = line.number(3, 1, 25);
    int color = colorByName(game, line.word(4), line.wordPlace(4));
    const std::string& text = line.word(5);
    checkFontDraws(game, text, line.place);
    int shadow = -1;
    if (line.words.size() > 6) {
        if (line.word(6) != "shadow") {
            line.fail("expected 'shadow COLOUR', not '" + line.word(6) + "'");
        }
        shadow = colorByName(game, line.word(7), line.wordPlace(7));
    }
    // The sides of the picture that cut a pixel of the text off: left, right, top, bottom.
    std::array<bool, 4> cut{};
    auto plot = [&](int x, int y, int value) {
        if (x >= 0 && x < art.width && y >= 0 && y < art.height) {
            art.values[static_cast<std::size_t>(y * art.width + x)] =
                static_cast<unsigned char>(value);
            return;
        }
        cut[x < 0 ? 0 : x >= art.width ? 1 : y < 0 ? 2 : 3] = true;
    };
    for (int pass = shadow < 0 ? 1 : 0; pass < 2; ++pass) {
        int offset = pass == 0 ? scale : 0;
        int value = pass == 0 ? shadow : color;
        for (std::size_t k = 0; k < text.size(); ++k) {
            const Character& glyph = game.rpg.font->characters[static_cast<unsigned char>(text[k])];
            for (int gy = 0; gy < Character::glyphSize; ++gy) {
                for (int gx = 0; gx < Character::glyphSize; ++gx) {
                    // Glyph row 8 is the top row of the glyph.
                    if (glyph.cell(Character::glyphSize - gy, gx + 1) != Character::GLYPH) {
                        continue;
                    }
                    for (int dy = 0; dy < scale; ++dy) {
                        for (int dx = 0; dx < scale; ++dx) {
                            plot(x0 + offset + (static_cast<int>(k) * 8 + gx) * scale + dx,
                                 y0 + offset + gy * scale + dy, value);
                        }
                    }
                }
            }
        }
    }
    static const char* const edges[] = {"left", "right", "top", "bottom"};
    for (int side = 0; side < 4; ++side) {
        if (cut[static_cast<std::size_t>(side)]) {
            game.warn(line.place, "text \"" + text + "\" runs past the backdrop's " + edges[side] +
                                      " edge (" + std::to_string(art.width) + " x " +
                                      std::to_string(art.height) +
                                      " pixels), so it is cut off: move it or make it smaller");
            break;
        }
    }
}

// A backdrop's picture as its paint job left it for the settle step: the art, when lettering
// follows, or what painting threw.
struct PaintedArt {
    PixelArt art;
    std::exception_ptr failed;
};

// The lettering lines after a backdrop's picture, drawn once the font and the colours are known.
struct Lettering {
    std::vector<SourceLine> lines;
};

const Keyword<Lettering> backdropKeywords[] = {
    {"text", [](Lettering& l, const SourceLine& line) { l.lines.push_back(line); },
     "text X Y SCALE COLOUR \"TEXT\" [shadow COLOUR]", 6, 8},
};

// How a backdrop's picture is made: its art (`art`, for lettering), or straight into the
// record's pixels (`into`, text art without lettering: nothing is painted twice; given no
// record, it only checks the characters).
struct BackdropPaint {
    std::function<PixelArt()> art;
    std::function<void(Backdrop*)> into;
};

// A picture made side by side with the other backdrops' (megabytes at times), before the
// settle steps: the art for the settle step, which letters it (lettering may warn), or straight
// into `target` when there is none. What making it throws, the settle step throws.
std::function<PixelArt()> paintLater(GameBuild& game, BackdropPaint make, Backdrop* target) {
    auto painted = std::make_shared<PaintedArt>();
    const bool into = target && make.into;
    auto job = [make = std::move(make), painted, target, into](bool checkOnly) {
        try {
            if (into) {
                make.into(checkOnly ? nullptr : target);
                return;
            }
            painted->art = make.art();
            if (target) {
                toBackdrop(painted->art, *target);
                painted->art = PixelArt();
            }
        } catch (...) {
            painted->failed = std::current_exception();
            if (target) {
                target->pixels.fill(0);
            }
        }
    };
    game.paint.push_back(
        {std::move(job), into ? std::optional(game.rpg.backdrops.size()) : std::nullopt});
    game.paintBytes += Backdrop::byteCount;
    return [painted] {
        if (painted->failed) {
            std::rethrow_exception(painted->failed);
        }
        return std::move(painted->art);
    };
}

} // namespace

// backdrop NAME scale N, then the picture in master-palette characters, (320 / N) x (200 / N);
// or backdrop NAME png FILE. Lines "text X Y SCALE COLOUR "TEXT" [shadow COLOUR]" may follow to
// letter it with the game font.
void readBackdrop(GameBuild& game, SourceCursor& cursor, const SourceLine& header,
                  const std::filesystem::path& folder) {
    std::string name = header.word(1);
    // Text art or a PNG picture: only what reading has made is read to make it.
    BackdropPaint paint;
    BlockKeywords keywords(cursor, [](const std::string& word) {
        return findKeyword<Lettering>(backdropKeywords, word) != nullptr;
    });
    constexpr WordChoice sources[] = {{"scale", 0}, {"png", 1}};
    if (header.words.size() > 2 && chooseWord(header, 2, sources, "a backdrop option") == 1) {
        checkWordCount(header, "backdrop NAME png FILE", 4, 4, nullptr);
        paint.art = [&game, path = namedFile(folder, header, 3), place = header.place] {
            return readPngArt(path, game, Backdrop::width, Backdrop::height, place);
        };
    } else {
        int scale = artScale(header, 2, 20);
        if (Backdrop::width % scale != 0) {
            header.fail("scale " + std::to_string(scale) + " does not divide 320");
        }
        auto rows = std::make_shared<const ArtRows>(takeArtRows(
            cursor, Backdrop::width, Backdrop::height, scale, "backdrop '" + name + "'"));
        paint.art = [&game, rows] { return paintArt(*rows, masterColorArt(game)); };
        paint.into = [&game, rows](Backdrop* backdrop) {
            paintArtInto(*rows, masterColorArt(game), backdrop ? backdrop->pixels.data() : nullptr,
                         true);
        };
    }
    Lettering lettering;
    KeywordsGiven given;
    while (moreInKeywordBlock(cursor, backdropLineWords())) {
        readKeywordLine<Lettering>(backdropKeywords, lettering, cursor.take(), given,
                                   "backdrop line");
    }
    const bool lettered = !lettering.lines.empty();
    // A picture without lettering sets every pixel in its paint job (or clears them when it
    // fails): megabytes of backdrops are not cleared first only to be painted over.
    auto backdrop =
        lettered ? std::make_unique<Backdrop>() : std::make_unique<Backdrop>(Backdrop::ToFill{});
    KeptOnFailure keep(game, backdrop);
    Backdrop* target = backdrop.get();
    std::function<PixelArt()> makeArt =
        paintLater(game, std::move(paint), lettered ? nullptr : target);
    if (!lettered) {
        game.settle.push_back([makeArt = std::move(makeArt)] { makeArt(); }); // what it threw
    } else {
        game.settle.push_back(
            [&game, makeArt = std::move(makeArt), lines = std::move(lettering.lines), target] {
                PixelArt art = makeArt();
                for (const SourceLine& line : lines) {
                    drawText(game, art, line);
                }
                toBackdrop(art, *target);
            });
    }
    game.symbols.define(SymbolKind::Backdrop, name, static_cast<int>(game.rpg.backdrops.size()),
                        header.place);
    game.rpg.backdrops.push_back(std::move(backdrop));
}

std::vector<std::string> backdropLineWords() {
    return wordsOf<Lettering>(backdropKeywords);
}
