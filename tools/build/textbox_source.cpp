/*
 * Reads one box block into a Textbox and adds it to the game. readTextbox() takes the lines one at
 * a time, and the keyword table sends each to a handler that works on the shared BoxReading. Names
 * are not looked up on the spot: handlers queue callbacks that write the number into a field of
 * the box later, and checks that need fonts or colours are queued in game.settle. The box
 * therefore has to keep its address after the block is read, which it does by living on the heap.
 */
#include "source_parsers.hpp"

#include <algorithm>

namespace {

// "set TAG" or "clear TAG" at word `at`: the tag action's number reaches `target`.
constexpr WordChoice tagActionWords[] = {{"set", 1}, {"clear", -1}};

// The sign carries the action: for a tag numbered 7, "set" stores 7 and "clear" stores -7. The
// number arrives when the symbols are resolved, so `target` must still exist then.
void tagAction(GameBuild& game, const SourceLine& line, std::size_t at, short* target) {
    int sign = chooseWord(line, at, tagActionWords, "a tag action");
    game.symbols.later(SymbolKind::Tag, line.word(at + 1), line.wordPlace(at + 1),
                       [target, sign](int n) { *target = static_cast<short>(sign * n); });
}

// An optional "if CONDITION" at word `at`; without one the condition is `otherwise`.
void optionalCondition(GameBuild& game, const SourceLine& line, std::size_t at, short* target,
                       short otherwise) {
    *target = otherwise;
    // No words are left, so the line has no guard and `otherwise` stands.
    if (line.words.size() <= at) {
        return;
    }
    if (line.word(at) != "if") {
        line.failAt(at, "expected 'if CONDITION', not '" + line.word(at) + "'");
    }
    // A condition may take more than one word, so the exact length is known only after it is read:
    // in "jump BOX if" and a two-word condition, `at` is 2 and `used` is 2, which makes 5 words.
    // Anything after that is refused.
    std::size_t used =
        tagCondition(game, line, at + 1, [target](int n) { *target = static_cast<short>(n); });
    checkWordCount(line, "... if CONDITION", at + 1 + used, at + 1 + used, nullptr);
}

template <std::size_t N>
void copyText(GameBuild& game, std::array<char, N>& field, const std::string& text,
              const SourceLine& line, const char* what) {
    // The text and the place are copied into the callback, since `line` may be gone when it runs.
    game.settle.push_back([&game, text, place = line.place] { checkFontDraws(game, text, place); });
    // One character is kept for the closing NUL, so the 16-character choice field takes 15.
    if (text.size() > N - 1) {
        line.fail(std::string(what) + " has " + std::to_string(text.size()) +
                  " characters; at most " + std::to_string(N - 1) + " fit");
    }
    // Clearing the whole field first leaves NULs behind a text shorter than the field.
    field.fill('\0');
    std::copy(text.begin(), text.end(), field.begin());
}

void readChoice(GameBuild& game, const SourceLine& line, std::array<char, 16>& text, short* tag) {
    copyText(game, text, line.word(1), line, "a choice");
    *tag = 0;
    // The keyword table lets 2 to 4 words through, so a line of three, with "set" but no tag, is
    // caught here. With two words the tag stays 0.
    if (line.words.size() > 2) {
        checkWordCount(line, "choice1|choice2 \"TEXT\" [set|clear TAG]", 4, 4, nullptr);
        tagAction(game, line, 2, tag);
    }
}

// The box being read.
struct BoxReading {
    GameBuild& game;
    // Borrowed from readTextbox(), which owns the box until it joins the game.
    Textbox* b;
    // Lines filled so far, which is also the index of the next free one.
    int lines = 0;
    int tagActions = 0;
    bool hasChoice1 = false;
    bool hasChoice2 = false;
};

void readBoxLine(BoxReading& r, const SourceLine& line) {
    // Checked before the index is used, so `lines` never runs past the array.
    if (r.lines == TextboxFields::lineCount) {
        line.fail("a box holds at most 8 lines");
    }
    // The text comes from the raw line and not from its words, which keeps the spacing inside it.
    // Only one space after the bar is dropped, so three spaces there indent the text by two. A bar
    // with nothing after it still uses up a line.
    std::string text(line.text.substr(line.text.find('|') + 1));
    if (!text.empty() && text[0] == ' ') {
        text.erase(0, 1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
    copyText(r.game, r.b->lines[static_cast<std::size_t>(r.lines++)], text, line, "a line");
}

void readTagSetting(BoxReading& r, const SourceLine& line) {
    if (r.tagActions == 2) {
        line.fail("a box sets or clears at most two tags");
    }
    Textbox* b = r.b;
    // The first action fills parameter 1 and the second parameter 2; the count goes up as the
    // field is chosen.
    tagAction(r.game, line, 0, r.tagActions++ == 0 ? &b->setTagParameter1 : &b->setTagParameter2);
    // Only a 0 is replaced, so a condition that "tags-if" has already stored stays, and one stored
    // afterwards overwrites the 1. The two settings can come in either order.
    if (b->setTagConditional == 0) {
        b->setTagConditional = 1;
    }
}

// "jump", "next" and "battle": a box or formation, and an optional condition.
void readGuarded(BoxReading& r, const SourceLine& line, SymbolKind kind, short* target,
                 short* condition) {
    // Word 1 is the name and the guard starts at word 2. Without a guard the condition is stored
    // as -1.
    r.game.symbols.later(kind, line.word(1), line.wordPlace(1),
                         [target](int n) { *target = static_cast<short>(n); });
    optionalCondition(r.game, line, 2, condition, -1);
}

void readNumberSetting(const SourceLine& line, short& field, int high) {
    field = static_cast<short>(line.number(1, 0, high));
}

// Each entry gives the word, its handler, the usage text and the least and most words. The entries
// without a closing true may come more than once, and their handlers do their own counting. The
// block's word list and the published vocabulary are taken from this table too, so a new setting
// is added here.
const Keyword<BoxReading> boxKeywords[] = {
    {"|", readBoxLine, "| TEXT", 1, 1},
    {"choice1",
     [](BoxReading& r, const SourceLine& line) {
         readChoice(r.game, line, r.b->choice1, &r.b->choiceTag1);
         r.hasChoice1 = true;
     },
     "choice1 \"TEXT\" [set|clear TAG]", 2, 4, true},
    {"choice2",
     [](BoxReading& r, const SourceLine& line) {
         readChoice(r.game, line, r.b->choice2, &r.b->choiceTag2);
         r.hasChoice2 = true;
     },
     "choice2 \"TEXT\" [set|clear TAG]", 2, 4, true},
    {"set", readTagSetting, "set TAG", 2, 2},
    {"clear", readTagSetting, "clear TAG", 2, 2},
    {"tags-if",
     [](BoxReading& r, const SourceLine& line) {
         Textbox* b = r.b;
         // The table allows one or two condition words; the count that tagCondition() returns
         // settles which it is.
         std::size_t used = tagCondition(
             r.game, line, 1, [b](int n) { b->setTagConditional = static_cast<short>(n); });
         checkWordCount(line, "tags-if CONDITION", 1 + used, 1 + used, nullptr);
     },
     "tags-if CONDITION", 2, 3, true},
    {"jump",
     [](BoxReading& r, const SourceLine& line) {
         readGuarded(r, line, SymbolKind::Textbox, &r.b->jumpParameter, &r.b->jumpConditional);
     },
     "jump BOX [if CONDITION]", 2, 5, true},
    {"next",
     [](BoxReading& r, const SourceLine& line) {
         readGuarded(r, line, SymbolKind::Textbox, &r.b->nextTextbox, &r.b->jumpAfterConditional);
     },
     "next BOX [if CONDITION]", 2, 5, true},
    {"battle",
     [](BoxReading& r, const SourceLine& line) {
         readGuarded(r, line, SymbolKind::Formation, &r.b->enemyFormation, &r.b->battleConditional);
     },
     "battle FORMATION [if CONDITION]", 2, 5, true},
    {"over",
     [](BoxReading& r, const SourceLine& line) {
         Textbox* b = r.b;
         // Stored one above the backdrop's number: backdrop 0 becomes 1, so a stored 0 never
         // stands for a named backdrop.
         r.game.symbols.later(SymbolKind::Backdrop, line.word(1), line.wordPlace(1),
                              [b](int n) { b->backdrop = static_cast<short>(n + 1); });
     },
     "over BACKDROP", 2, 2, true},
    {"position",
     [](BoxReading& r, const SourceLine& line) {
         readNumberSetting(line, r.b->verticalPosition, 40);
     },
     "position N", 2, 2, true},
    {"shrink",
     [](BoxReading& r, const SourceLine& line) { readNumberSetting(line, r.b->shrink, 20); },
     "shrink N", 2, 2, true},
    {"text-color",
     [](BoxReading& r, const SourceLine& line) {
         GameBuild& game = r.game;
         Textbox* b = r.b;
         const std::string& word = line.word(1);
         // Only a word made entirely of digits is an index; anything else is looked up as a colour
         // name. -1 in `given` marks a name.
         bool number = !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
         int given = number ? line.number(1, 0, 255) : -1;
         // An index has had its range checked by now, while a name waits for this callback. The
         // warning covers both, so "text-color 0" gets it as well as a name that turns out to be
         // colour 0.
         game.settle.push_back([&game, b, word, given, place = line.wordPlace(1)] {
             int color = given >= 0 ? given : colorByName(game, word, place);
             b->textColor = static_cast<short>(color);
             if (color == 0) {
                 game.warn(place, "text colour " + word +
                                      " is colour 0, which the player takes for its default "
                                      "text colour and draws as colour 15; use another colour");
             }
         });
     },
     "text-color COLOUR|INDEX", 2, 2, true},
    {"style",
     [](BoxReading& r, const SourceLine& line) { readNumberSetting(line, r.b->boxStyle, 14); },
     "style N", 2, 2, true},
    {"no-box", [](BoxReading& r, const SourceLine&) { r.b->hideBox = true; }, "no-box", 1, 1, true},
    {"opaque", [](BoxReading& r, const SourceLine&) { r.b->opaque = true; }, "opaque", 1, 1, true},
};

} // namespace

// box NAME, then its lines ("| text", at most 8 of 38 characters) and settings (the table
// above).
void readTextbox(GameBuild& game, SourceCursor& cursor, const SourceLine& header) {
    // Queued callbacks hold pointers into this box, so it must stay alive even when something
    // below fails.
    auto box = std::make_unique<Textbox>();
    KeptOnFailure keep(game, box);
    Textbox* b = box.get();
    // Box numbers start at 0, so a box that names no successor needs -1 here to differ from one
    // that leads to the first box.
    b->jumpParameter = -1;
    b->jumpAfterConditional = -1;
    b->nextTextbox = -1;
    BoxReading reading{game, b};
    KeywordsGiven given;
    static const std::vector<std::string> words = wordsOf<BoxReading>(boxKeywords);
    while (moreInKeywordBlock(cursor, words)) {
        const SourceLine& line = cursor.take();
        // Each line gets its own attempt, so that a mistake in one setting does not hide mistakes
        // in the next.
        game.attempt(
            [&] { readKeywordLine<BoxReading>(boxKeywords, reading, line, given, "box setting"); });
    }
    if (reading.hasChoice1 != reading.hasChoice2) {
        // The box is still defined, so that what names it is not reported as well.
        game.errors.add(header.place,
                        "box '" + header.word(1) + "' needs both choice1 and choice2");
    }
    b->choiceboxEnabled = reading.hasChoice1;
    // The number is the index the box is about to get, so define and push_back must stay together
    // and in this order. A duplicate name fails in define, before the list grows.
    game.symbols.define(SymbolKind::Textbox, header.word(1),
                        static_cast<int>(game.rpg.textboxes.size()), header.place);
    game.rpg.textboxes.push_back(std::move(box));
}

// The words come from the tables the parser itself uses. "if" is written out because
// optionalCondition() compares it directly.
void addBoxVocabulary(std::vector<VocabularyGroup>& groups) {
    groups.push_back({"box settings", wordsOf<BoxReading>(boxKeywords)});
    groups.push_back({"tag actions", wordsOf(tagActionWords)});
    groups.push_back({"guards", {"if"}});
}
