#include "source_parsers.hpp"

#include <algorithm>

namespace {

// "set TAG" or "clear TAG" at word `at`: the tag action's number reaches `target`.
void tagAction(GameBuild& game, const SourceLine& line, std::size_t at, short* target) {
    const std::string& verb = line.word(at);
    if (verb != "set" && verb != "clear") {
        line.fail("expected 'set TAG' or 'clear TAG', not '" + verb + "'");
    }
    int sign = verb == "set" ? 1 : -1;
    game.symbols.later(SymbolKind::Tag, line.word(at + 1), line.place,
                       [target, sign](int n) { *target = static_cast<short>(sign * n); });
}

// An optional "if CONDITION" at word `at`; without one the condition is `otherwise`.
void optionalCondition(GameBuild& game, const SourceLine& line, std::size_t at, short* target,
                       short otherwise) {
    *target = otherwise;
    if (line.words.size() <= at) {
        return;
    }
    if (line.word(at) != "if") {
        line.fail("expected 'if CONDITION', not '" + line.word(at) + "'");
    }
    std::size_t used =
        tagCondition(game, line, at + 1, [target](int n) { *target = static_cast<short>(n); });
    line.expectWords(at + 1 + used, at + 1 + used);
}

template <std::size_t N>
void copyText(const GameBuild& game, std::array<char, N>& field, const std::string& text,
              const SourceLine& line, const char* what) {
    checkFontDraws(game, text, line.place);
    if (text.size() > N - 1) {
        line.fail(std::string(what) + " has " + std::to_string(text.size()) +
                  " characters; at most " + std::to_string(N - 1) + " fit");
    }
    field.fill('\0');
    std::copy(text.begin(), text.end(), field.begin());
}

void readChoice(GameBuild& game, const SourceLine& line, std::array<char, 16>& text, short* tag) {
    line.expectWords(2, 4);
    copyText(game, text, line.word(1), line, "a choice");
    *tag = 0;
    if (line.words.size() > 2) {
        line.expectWords(4, 4);
        tagAction(game, line, 2, tag);
    }
}

} // namespace

// box NAME, then its lines ("| text", at most 8 of 38 characters) and settings:
//   choice1 "TEXT" [set|clear TAG], choice2 "TEXT" [set|clear TAG]   a two-way choice
//   set TAG, clear TAG (at most two, run when the box is shown) [tags-if CONDITION]
//   jump BOX [if CONDITION]       show that box instead
//   battle FORMATION [if CONDITION]   a battle when the box is dismissed
//   next BOX [if CONDITION]       the box that follows
//   over BACKDROP                 show the box over a backdrop instead of the map
//   position N, shrink N, text-color COLOUR, style N, no-box, opaque
void readTextbox(GameBuild& game, SourceCursor& cursor) {
    const SourceLine& header = cursor.take();
    header.expectWords(2, 2);
    auto box = std::make_unique<Textbox>();
    Textbox* b = box.get();
    b->jumpParameter = -1;
    b->jumpAfterConditional = -1;
    b->nextTextbox = -1;
    int lines = 0;
    int tagActions = 0;
    bool hasChoice1 = false;
    bool hasChoice2 = false;
    while (moreInBlock(cursor)) {
        const SourceLine& line = cursor.take();
        const std::string& key = line.word(0);
        if (key == "|") {
            if (lines == TextboxFields::lineCount) {
                line.fail("a box holds at most 8 lines");
            }
            std::string text = line.text.substr(line.text.find('|') + 1);
            if (!text.empty() && text[0] == ' ') {
                text.erase(0, 1);
            }
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
                text.pop_back();
            }
            copyText(game, b->lines[static_cast<std::size_t>(lines++)], text, line, "a line");
        } else if (key == "choice1") {
            readChoice(game, line, b->choice1, &b->choiceTag1);
            hasChoice1 = true;
        } else if (key == "choice2") {
            readChoice(game, line, b->choice2, &b->choiceTag2);
            hasChoice2 = true;
        } else if (key == "set" || key == "clear") {
            line.expectWords(2, 2);
            if (tagActions == 2) {
                line.fail("a box sets or clears at most two tags");
            }
            tagAction(game, line, 0,
                      tagActions++ == 0 ? &b->setTagParameter1 : &b->setTagParameter2);
            if (b->setTagConditional == 0) {
                b->setTagConditional = 1;
            }
        } else if (key == "tags-if") {
            tagCondition(game, line, 1,
                         [b](int n) { b->setTagConditional = static_cast<short>(n); });
        } else if (key == "jump") {
            game.symbols.later(SymbolKind::Textbox, line.word(1), line.place,
                               [b](int n) { b->jumpParameter = static_cast<short>(n); });
            optionalCondition(game, line, 2, &b->jumpConditional, -1);
        } else if (key == "next") {
            game.symbols.later(SymbolKind::Textbox, line.word(1), line.place,
                               [b](int n) { b->nextTextbox = static_cast<short>(n); });
            optionalCondition(game, line, 2, &b->jumpAfterConditional, -1);
        } else if (key == "battle") {
            game.symbols.later(SymbolKind::Formation, line.word(1), line.place,
                               [b](int n) { b->enemyFormation = static_cast<short>(n); });
            optionalCondition(game, line, 2, &b->battleConditional, -1);
        } else if (key == "over") {
            line.expectWords(2, 2);
            game.symbols.later(SymbolKind::Backdrop, line.word(1), line.place,
                               [b](int n) { b->backdrop = static_cast<short>(n + 1); });
        } else if (key == "position") {
            line.expectWords(2, 2);
            b->verticalPosition = static_cast<short>(line.number(1, 0, 40));
        } else if (key == "shrink") {
            line.expectWords(2, 2);
            b->shrink = static_cast<short>(line.number(1, 0, 20));
        } else if (key == "text-color") {
            line.expectWords(2, 2);
            b->textColor = static_cast<short>(colorByName(game, line.word(1), line.place));
        } else if (key == "style") {
            line.expectWords(2, 2);
            b->boxStyle = static_cast<short>(line.number(1, 0, 14));
        } else if (key == "no-box") {
            line.expectWords(1, 1);
            b->hideBox = true;
        } else if (key == "opaque") {
            line.expectWords(1, 1);
            b->opaque = true;
        } else {
            line.fail("unknown box setting '" + key + "'");
        }
    }
    if (hasChoice1 != hasChoice2) {
        header.fail("box '" + header.word(1) + "' needs both choice1 and choice2");
    }
    b->choiceboxEnabled = hasChoice1;
    game.symbols.define(SymbolKind::Textbox, header.word(1),
                        static_cast<int>(game.rpg.textboxes.size()), header.place);
    game.rpg.textboxes.push_back(std::move(box));
}
