/*
 * Reads a game's text sources, from a root file through the files it includes, into a GameBuild.
 * readGameSources runs a GameReader: readAll takes one top-level line at a time from the file on
 * top of a stack and hands it to the function its table entry names; finish then looks for missing
 * parts, resolves names and runs the postponed work. A name may be used before it is defined,
 * because the readers register it with symbols.later and resolveAll supplies the number. A line
 * that fails is noted and its block skipped, so one run can report several mistakes.
 */
#include "carried_source.hpp"
#include "keyword_table.hpp"
#include "record_stats.hpp"
#include "source_parsers.hpp"

#include "io/file_read.hpp"
#include "io/parallel_for.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

namespace {

class GameReader;

// What a top-level keyword line is read with.
struct TopLevel {
    // These are references, so a TopLevel must not outlive the OpenFile that owns the cursor and
    // the two folders.
    GameReader& reader;
    GameBuild& game;
    SourceCursor& cursor;
    const std::filesystem::path& folder;
    // Put directly in front of file names for messages, so it is either empty or ends in '/'.
    const std::string& displayFolder;
};

// Reads the files of a game one after another, following "include". The files being read are
// held on a stack of their own, not the program's, so that a long chain of includes ends in a
// message rather than a crash.
class GameReader {
  public:
    explicit GameReader(GameBuild& game) : game(game) {}

    // Reads the root file and, in place of each include line, the file it names.
    void readAll(const std::filesystem::path& root, const std::string& display);
    // What an include line asks for: the file to read before the rest of the current one.
    void include(const std::filesystem::path& path, const std::string& display,
                 const SourcePlace& from);
    // Checks made once every file has been read.
    void finish(const std::string& rootDisplay);

    // One record for all the files, so a once-only keyword clashes with the same keyword in an
    // included file too.
    KeywordsGiven given;

  private:
    struct OpenFile;
    // `from` is the place of the include line, or null for the root file, which no line asked for.
    void open(const std::filesystem::path& path, const std::string& display,
              const SourcePlace* from);

    // What a top-level line that went wrong would have defined: neither what refers to it nor
    // its absence is reported as well.
    void noteBroken(const SourceLine& line);
    // Skips the rest of the block that `line`, which went wrong, starts: a map's runs to the end
    // of its file, the others' to the next top-level keyword.
    void skipBlock(SourceCursor& cursor, const SourceLine& line);

    GameBuild& game;
    // Every file tried so far, closed and unreadable ones too: a file may be included only once in
    // the whole game.
    std::set<std::filesystem::path> seen;
    std::set<std::string> failed; // the top-level keywords of lines that went wrong
    // Held by pointer because each context refers to members of its own OpenFile, which must not
    // move when the vector grows.
    std::vector<std::unique_ptr<OpenFile>> reading; // the root first
    struct Include {
        std::filesystem::path path;
        std::string display;
        SourcePlace from;
    };
    // Set while an include line is being read and acted on by readAll once that line is done, so
    // no file is opened inside a reader function.
    std::optional<Include> next;
};

// One file on the stack. Members are initialised in the order they are declared, so file must stay
// ahead of cursor, which is built from it.
struct GameReader::OpenFile {
    // The context is given this->folder and this->displayFolder because the plain names mean the
    // parameters, which are moved from and end with the constructor.
    OpenFile(GameReader& reader, GameBuild& game, SourceFile text, std::filesystem::path folder,
             std::string displayFolder, std::filesystem::path identity)
        : file(std::move(text)), cursor(file), folder(std::move(folder)),
          displayFolder(std::move(displayFolder)),
          identity(std::move(identity)), context{reader, game, cursor, this->folder,
                                                 this->displayFolder} {
        cursor.setKeywords(isTopLevelKeyword);
    }
    SourceFile file;
    SourceCursor cursor;
    std::filesystem::path folder;
    std::string displayFolder;
    std::filesystem::path identity;
    TopLevel context;
};

// Names are taken relative to the file being read, not to the root: "b.txt" included from
// "maps/a.txt" is shown as "maps/b.txt".
void readInclude(TopLevel& t, const SourceLine& line) {
    t.reader.include(namedFile(t.folder, line, 1), t.displayFolder + line.word(1),
                     line.wordPlace(1));
}

void readGameText(TopLevel& t, const SourceLine& line) {
    const std::string& key = line.word(0);
    if (line.word(1).size() > 38) {
        line.fail("a game's " + key + " has at most 38 characters");
    }
    // Whichever of title and about comes first makes the record and the other adds to it; making a
    // new one each time would lose the first text.
    if (!t.game.rpg.browse) {
        t.game.rpg.browse = std::make_unique<Browse>();
    }
    auto& field = key == "title" ? t.game.rpg.browse->firstText : t.game.rpg.browse->secondText;
    field.fill('\0');
    std::copy(line.word(1).begin(), line.word(1).end(), field.begin());
}

void readTitleBackdrop(TopLevel& t, const SourceLine& line) {
    GameBuild& game = t.game;
    // Set before the name is resolved, so an unknown backdrop is not also reported as a missing
    // title-backdrop.
    game.titleGiven = true;
    // The callback may run long after this file is closed, so it captures the GameBuild and
    // neither the TopLevel nor the line.
    game.symbols.later(SymbolKind::Backdrop, line.word(1), line.wordPlace(1),
                       [&game](int n) { game.rpg.general.titleBackdrop = static_cast<short>(n); });
}

void readStart(TopLevel& t, const SourceLine& line) {
    GameBuild& game = t.game;
    game.startGiven = true;
    // Kept for finish, which can check the start tile only when the map's size is known.
    game.startPlace = line.place;
    // 250 is only the outer limit, the largest size a map can have; finish compares the position
    // with the real width and height.
    game.rpg.general.startX = static_cast<short>(line.number(2, 0, 250));
    game.rpg.general.startY = static_cast<short>(line.number(3, 0, 250));
    game.symbols.later(SymbolKind::Map, line.word(1), line.wordPlace(1),
                       [&game](int n) { game.rpg.general.startMap = static_cast<short>(n); });
}

// Copies `text` into a text field of a record, failing the line when it does not fit.
template <std::size_t N>
void fillText(std::array<char, N>& field, const SourceLine& line, int word,
              const std::string& what) {
    const std::string& text = line.word(word);
    // One char is kept for the ending zero, so a field of 17 takes 16 characters. N comes from the
    // field itself, which keeps check and message in step with the record.
    if (text.size() > N - 1) {
        line.fail(what + " has at most " + std::to_string(N - 1) + " characters");
    }
    field.fill('\0');
    std::copy(text.begin(), text.end(), field.begin());
}

// What the lines after a hero's line are read with.
struct HeroLines {
    Hero& hero;
    // Text such as "hero 'Ada'", handed on to readStatsLine. It refers to a temporary string that
    // lives only as long as readHero's call of readHeroLines.
    const std::string& what;
};

void readHeroStats(HeroLines& h, const SourceLine& line) {
    readStatsLine(line, h.hero, h.what);
}

void readSpellListName(HeroLines& h, const SourceLine& line) {
    // Lists are numbered from 1 in the sources and from 0 in the record: "spell-list 3" names
    // spells[2].
    int list = line.number(1, 1, Hero::spellLists);
    auto& name = h.hero.spells[static_cast<std::size_t>(list - 1)].name;
    fillText(name, line, 2, "a spell list's name");
}

// stats may come once per hero, while spell-list may be repeated, since each line names one of the
// lists.
const Keyword<HeroLines> heroLineKeywords[] = {
    {"stats", readHeroStats, "stats N...", 2, anyCount, true},
    {"spell-list", readSpellListName, "spell-list 1|2|3|4 \"NAME\"", 3, 3},
};

// The hero's own lines, as long as the next line starts with one of their keywords.
void readHeroLines(SourceCursor& cursor, Hero& hero, const std::string& what) {
    HeroLines context{hero, what};
    // Fresh for each hero, so one hero's stats line does not clash with another's.
    KeywordsGiven given;
    // The line is only peeked at, so one that is not the hero's stays in the cursor for readAll to
    // take.
    while (cursor.skipBlank() &&
           findKeyword<HeroLines>(heroLineKeywords, cursor.peek().word(0)) != nullptr) {
        // A failure here is not caught, so it ends the whole hero, and readAll skips to the next
        // top-level keyword.
        readKeywordLine<HeroLines>(heroLineKeywords, context, cursor.take(), given, "hero line");
    }
}

void readHero(TopLevel& t, const SourceLine& line) {
    // The table lets only lines of six words through, so words 1 to 5 can be used without a
    // further check.
    if (line.word(2) != "walkabout" || line.word(4) != "palette") {
        line.fail("expected 'hero NAME walkabout SPRITE palette PALETTE'");
    }
    if (line.word(1).size() > 16) {
        line.fail("a hero's name has at most 16 characters");
    }
    auto hero = std::make_unique<Hero>();
    // The callbacks registered below keep a pointer to the hero, so the record must still exist
    // when names are resolved, even if one of the hero's own lines throws before the push_back.
    KeptOnFailure keep(t.game, hero);
    std::copy(line.word(1).begin(), line.word(1).end(), hero->name.begin());
    // Moving the unique_ptr into the list later does not move the Hero itself, so this pointer
    // stays good.
    Hero* h = hero.get();
    t.game.symbols.later(SymbolKind::Walkabout, line.word(3), line.wordPlace(3),
                         [h](int n) { h->walkaboutSprite = static_cast<short>(n); });
    t.game.symbols.later(SymbolKind::Palette, line.word(5), line.wordPlace(5),
                         [h](int n) { h->walkaboutPalette = static_cast<short>(n); });
    readHeroLines(t.cursor, *hero, "hero '" + line.word(1) + "'");
    t.game.rpg.heroes.push_back(std::move(hero));
    // Added in step with the hero, so that both lists keep the same order.
    t.game.heroPlaces.push_back(line.place);
}

void readItem(TopLevel& t, const SourceLine& line) {
    auto item = std::make_unique<Item>();
    fillText(item->name, line, 1, "an item's name");
    fillText(item->description, line, 2, "an item's description");
    readOptionalStats(t.cursor, *item, "item '" + line.word(1) + "'");
    // Added last, so an item whose text or stats fail leaves nothing half filled in the list.
    t.game.rpg.items.push_back(std::move(item));
}

void readShop(TopLevel& t, const SourceLine& line) {
    auto shop = std::make_unique<Shop>();
    fillText(shop->name, line, 1, "a shop's name");
    readOptionalStats(t.cursor, *shop, "shop '" + line.word(1) + "'");
    t.game.rpg.shops.push_back(std::move(shop));
}

void readTag(TopLevel& t, const SourceLine& line) {
    if (line.word(2).size() > 20) {
        line.fail("a tag's description has at most 20 characters");
    }
    GameBuild& game = t.game;
    // A tag's number is its index in the list, so it is taken before the push_back: with three
    // tags present, the new one is number 3.
    game.symbols.define(SymbolKind::Tag, line.word(1), static_cast<int>(game.rpg.tags.size()),
                        line.place);
    auto tag = std::make_unique<Tag>();
    std::copy(line.word(2).begin(), line.word(2).end(), tag->name.begin());
    game.rpg.tags.push_back(std::move(tag));
}

// The start of the archive's lump names, instead of the one made from the output file's name.
void readLumpPrefix(TopLevel& t, const SourceLine& line) {
    const std::string& prefix = line.word(1);
    if (prefix.empty() || prefix.size() > maxLumpPrefix) {
        line.fail("a lump prefix has 1 to " + std::to_string(maxLumpPrefix) + " characters");
    }
    t.game.lumpPrefix = prefix;
}

// Several keywords share this function. The line is passed on whole, keyword included, so that
// readCarried can tell which one was written.
void readCarriedLine(TopLevel& t, const SourceLine& line) {
    readCarried(t.game, t.cursor, line, t.folder);
}

// Lookup compares whole words, so the order of the rows matters only for the order in which words
// are listed. The upper limits of the list keywords add the fixed words to the list's length: a
// palette has 2 (keyword and name), a formation-set 4 (keyword, name, "frequency" and N).
const Keyword<TopLevel> topLevelKeywords[] = {
    {"include", readInclude, "include FILE", 2, 2},
    {"title", readGameText, "title \"TEXT\"", 2, 2, true},
    {"about", readGameText, "about \"TEXT\"", 2, 2, true},
    {"title-backdrop", readTitleBackdrop, "title-backdrop BACKDROP", 2, 2, true},
    {"start", readStart, "start MAP X Y", 4, 4, true},
    {"hero", readHero, "hero NAME walkabout SPRITE palette PALETTE", 6, 6},
    {"tag", readTag, "tag NAME \"DESCRIPTION\"", 3, 3},
    {"item", readItem, "item \"NAME\" \"DESCRIPTION\"", 3, 3},
    {"shop", readShop, "shop \"NAME\"", 2, 2},
    {"color", [](TopLevel& t, const SourceLine& l) { readColor(t.game, l); },
     "color INDEX CHAR NAME RED GREEN BLUE", 7, 7},
    {"palette", [](TopLevel& t, const SourceLine& l) { readPalette(t.game, l); },
     "palette NAME COLOUR...", 3, 2 + TuvoPalette::entryCount, false,
     "a palette has at most 16 colours"},
    {"glyphs", [](TopLevel& t, const SourceLine& l) { readGlyphs(t.game, t.cursor, l); },
     "glyphs FIRST", 2, 2},
    {"tile", [](TopLevel& t, const SourceLine& l) { readTile(t.game, t.cursor, l); },
     "tile NAME [at N] [scale S] [walls DIRECTION...] [front]", 2, anyCount},
    {"animation", [](TopLevel& t, const SourceLine& l) { readAnimation(t.game, l); },
     "animation 1|2 TILE OPERATION...", 3, anyCount},
    {"walkabout", [](TopLevel& t, const SourceLine& l) { readWalkabout(t.game, t.cursor, l); },
     "walkabout NAME", 2, 2},
    {"backdrop",
     [](TopLevel& t, const SourceLine& l) { readBackdrop(t.game, t.cursor, l, t.folder); },
     "backdrop NAME scale S, or backdrop NAME png FILE", 2, 4},
    {"enemy", [](TopLevel& t, const SourceLine& l) { readEnemy(t.game, t.cursor, l); },
     "enemy NAME small|medium|large palette PALETTE [scale S]", 5, 7},
    {"formation", [](TopLevel& t, const SourceLine& l) { readFormation(t.game, t.cursor, l); },
     "formation NAME backdrop BACKDROP", 4, 4},
    {"formation-set", [](TopLevel& t, const SourceLine& l) { readFormationSet(t.game, l); },
     "formation-set NAME frequency N FORMATION...", 5, 4 + EnemyFormationSet::entries, false,
     "a formation set names at most 20 formations"},
    {"box", [](TopLevel& t, const SourceLine& l) { readTextbox(t.game, t.cursor, l); }, "box NAME",
     2, 2},
    {"map", [](TopLevel& t, const SourceLine& l) { readMap(t.game, t.cursor, l); },
     "map ID \"NAME\"", 3, 3},
    {"lump-prefix", readLumpPrefix, "lump-prefix PREFIX", 2, 2, true},
    // What the other keywords cannot say, as rpgplay-export writes it (carried_source.hpp).
    {"archive-name", readCarriedLine, "archive-name \"FIRST\" \"SECOND\"", 3, 3, true},
    {"count", readCarriedLine, "count PART [MAP] N", 3, 4},
    {"carry", readCarriedLine, "carry PART [MAP] [INDEX] [size N]", 2, 6},
    {"lump", readCarriedLine, "lump \"NAME\" [size N]", 2, 4},
    {"lump-hex", readCarriedLine, "lump-hex HEX [size N]", 2, 4},
    {"lump-bytes", readCarriedLine, "lump-bytes KEY [size N]", 2, 4},
    {"lumps", readCarriedLine, "lumps", 1, 1},
    {"tail", readCarriedLine, "tail", 1, 1},
    {"layout", readCarriedLine, "layout", 1, 1, true},
};

void GameReader::noteBroken(const SourceLine& line) {
    // The keywords whose second word is a name that other lines can refer to. hero, item and shop
    // are left out because their readers define no symbol.
    static const std::pair<const char*, SymbolKind> defining[] = {
        {"map", SymbolKind::Map},
        {"tile", SymbolKind::Tile},
        {"walkabout", SymbolKind::Walkabout},
        {"palette", SymbolKind::Palette},
        {"backdrop", SymbolKind::Backdrop},
        {"enemy", SymbolKind::Enemy},
        {"formation", SymbolKind::Formation},
        {"formation-set", SymbolKind::FormationSet},
        {"box", SymbolKind::Textbox},
        {"tag", SymbolKind::Tag},
    };
    if (line.words.empty()) {
        return;
    }
    // A line starting with "hreo" adds "hreo" and, if closestWord finds it, "hero", so finish does
    // not also report that the game has no hero.
    failed.insert(line.words[0]);
    // A misspelt keyword stands for the one it is close to.
    failed.insert(closestWord(line.words[0], wordsOf<TopLevel>(topLevelKeywords)));
    game.fontBroken = game.fontBroken || failed.count("glyphs") > 0;
    // A file that was not read could have defined names of any kind, so the symbol table is told
    // about the file as a whole rather than about one name.
    if (failed.count("include")) {
        game.symbols.markFileUnread();
    }
    // Without a second word there is no name to mark as broken.
    if (line.words.size() < 2) {
        return;
    }
    // Only an unknown keyword is matched by its spelling; a known one is taken as written, even if
    // it resembles another.
    const std::string meant = isTopLevelKeyword(line.words[0])
                                  ? line.words[0]
                                  : closestWord(line.words[0], topLevelWords());
    for (const auto& [keyword, kind] : defining) {
        if (meant == keyword) {
            game.symbols.markBroken(kind, line.words[1]);
        }
    }
}

void GameReader::skipBlock(SourceCursor& cursor, const SourceLine& line) {
    // readMap reads to the end of its file, so all that follows a failed map line belongs to that
    // map, even lines whose first word is also a top-level keyword.
    bool map = !line.words.empty() && line.words[0] == "map";
    while (map ? !cursor.atEnd() : moreInBlock(cursor)) {
        cursor.take();
    }
}

void GameReader::include(const std::filesystem::path& path, const std::string& display,
                         const SourcePlace& from) {
    next = Include{path, display, from};
}

void GameReader::open(const std::filesystem::path& path, const std::string& display,
                      const SourcePlace* from) {
    const SourceFolder& files = *game.files;
    // The including file stays on the stack while the new one is read, and the root counts too.
    // With a limit of 2, the root can include a (size 1) and a can include b (size 2), but an
    // include in b meets size 3 and fails.
    if (from && reading.size() > maxIncludeDepth) {
        from->fail("includes nest more than " + std::to_string(maxIncludeDepth) + " deep");
    }
    std::filesystem::path identity = files.identity(path);
    // Checked before `seen`, which holds the open files too, so that a cycle gets its own message.
    // For the root both the stack and the set are empty, so the null `from` is not used in either
    // check.
    for (const auto& open : reading) {
        if (open->identity == identity) {
            from->fail(display + " includes itself (the includes go round in a cycle)");
        }
    }
    if (!seen.insert(identity).second) {
        from->fail(display + " is already included");
    }
    SourceRead read = files.read(path, sourceFileLimit);
    if (!read.text) {
        if (from) {
            from->fail(display + " " + read.problem);
        }
        throw SourceError(display, read.problem);
    }
    game.sourceBytes += read.text->size();
    // The text must outlast its OpenFile: map rows are views into it, and finish still reads them
    // after the stack is empty.
    game.texts.push_back(read.text);
    game.errors.fileRead(display);
    // Problems found while splitting the text into lines are collected and reported, and the rest
    // of the file is still read.
    std::vector<SourceError> unreadable;
    SourceFile text = SourceFile::fromText(display, read.text, &unreadable);
    for (const SourceError& e : unreadable) {
        game.errors.add(e);
    }
    // Everything up to and including the last '/': "towns/north/a.txt" gives "towns/north/", and
    // "game.txt" gives an empty string.
    std::string displayFolder = display.find('/') == std::string::npos
                                    ? std::string()
                                    : display.substr(0, display.rfind('/') + 1);
    reading.push_back(std::make_unique<OpenFile>(*this, game, std::move(text), path.parent_path(),
                                                 std::move(displayFolder), std::move(identity)));
}

void GameReader::readAll(const std::filesystem::path& root, const std::string& display) {
    open(root, display, nullptr);
    while (!reading.empty()) {
        // Looked up anew in each round, as the last line may have pushed a file. When that file
        // runs out, reading goes on in the one below, just after its include line.
        OpenFile& file = *reading.back();
        if (!file.cursor.skipBlank()) {
            reading.pop_back();
            continue;
        }
        const SourceLine& line = file.cursor.take();
        bool read = game.attempt([&] {
            readKeywordLine<TopLevel>(topLevelKeywords, file.context, line, given, "keyword");
        });
        // Opening has its own attempt and shares the result flag, so a file that cannot be opened
        // is treated like a faulty include line. open pushes only as its last step, so after a
        // failure `file` is still on top.
        if (read && next) {
            Include include = std::move(*next);
            read = game.attempt([&] { open(include.path, include.display, &include.from); });
        }
        // Cleared after failures too, so that a request is never carried over to the next line.
        next.reset();
        if (!read) {
            noteBroken(line);
            skipBlock(file.cursor, line);
        }
    }
}

void GameReader::finish(const std::string& rootDisplay) {
    // What a file that could not be read would have given is not reported missing.
    auto missing = [&](bool given, const char* keyword, const std::string& what) {
        if (!given && !failed.count(keyword) && !failed.count("include")) {
            // Line and column are 0 because something missing has no line of its own.
            game.errors.add({rootDisplay, 0, 0}, what);
        }
    };
    missing(game.rpg.maps.getSize() > 0, "map", "the game has no map");
    missing(game.startGiven, "start", "the game has no 'start MAP X Y'");
    missing(game.titleGiven, "title-backdrop", "the game has no 'title-backdrop NAME'");
    missing(!game.rpg.heroes.empty(), "hero", "the game has no hero");
    missing(game.fontGiven, "glyphs", "the game has no font ('glyphs')");
    game.symbols.resolveAll(game.errors);
    const std::vector<bool> given = backdropsGivenWhole(game.carried);
    // The jobs may run at the same time and in any order, so one must not depend on what another
    // does.
    forEachIndex(game.paint.size(), game.paintBytes, [&](std::size_t i) {
        // A job without a backdrop number gets false, and so does a number past the end of
        // `given`. With given = {false, true}, backdrop 1 gets true and backdrop 2 gets false.
        const std::optional<std::size_t>& b = game.paint[i].backdrop;
        game.paint[i].run(b && *b < given.size() && given[*b]);
    });
    game.paint.clear();
    // Each piece of work has its own attempt, so one map with mistakes does not keep the next from
    // being built.
    for (const auto& work : game.settle) {
        game.attempt(work);
    }
    // These callbacks share ownership of the map readings, which are no longer needed once the
    // layers are built.
    game.settle.clear();
    // Needed a second time because building a map's layers registers new references, one formation
    // set for each zone that has cells.
    game.symbols.resolveAll(game.errors);
    // What follows looks at the game as a whole, which a mistake may have left unfinished.
    if (game.errors.any()) {
        return;
    }
    // startMap can be used as an index only after the check above; if its name were unknown, it
    // would never have been set from the start line.
    const Map* start = game.rpg.maps.at(static_cast<unsigned>(game.rpg.general.startMap));
    // Positions count from 0: on a map 20 tiles wide the last column is 19, and a start at 20 is
    // reported.
    if (game.rpg.general.startX >= start->tilemap.getWidth() ||
        game.rpg.general.startY >= start->tilemap.getHeight()) {
        game.errors.add(game.startPlace,
                        "the start tile lies outside map '" +
                            game.mapIds[static_cast<std::size_t>(game.rpg.general.startMap)] + "'");
        return;
    }
    findWarnings(game);
}

} // namespace

std::vector<std::string> topLevelWords() {
    return wordsOf<TopLevel>(topLevelKeywords);
}

bool isTopLevelKeyword(const std::string& word) {
    return findKeyword<TopLevel>(topLevelKeywords, word) != nullptr;
}

// skipBlank is false at the end of the file, which keeps peek from being called with no line left.
// Nothing is taken, so the line is still there for whoever reads next.
bool moreInBlock(SourceCursor& cursor) {
    return cursor.skipBlank() && !isTopLevelKeyword(cursor.peek().word(0));
}

bool moreInKeywordBlock(SourceCursor& cursor, const std::vector<std::string>& words) {
    // A real top-level keyword ends the block even when `words` contains it too.
    if (!moreInBlock(cursor)) {
        return false;
    }
    const std::string& first = cursor.peek().word(0);
    // A word stays in the block if it is one of `words`, is close to one, or is close to no
    // top-level keyword either. Only what looks like a misspelt top-level keyword and like nothing
    // in the block ends it, so the mistake is reported at the top level.
    return std::find(words.begin(), words.end(), first) != words.end() ||
           !closestWord(first, words).empty() || closestWord(first, topLevelWords()).empty();
}

void readGameSources(const SourceFolder& files, const std::filesystem::path& root,
                     const std::string& rootDisplay, GameBuild& game) {
    // GameReader::open reads through this pointer, so it must be set before readAll.
    game.files = &files;
    GameReader reader(game);
    // Mistakes in single lines are caught inside readAll, so this attempt fails when the root
    // itself cannot be read; finish would then only add complaints about everything missing.
    if (game.attempt([&] { reader.readAll(root, rootDisplay); })) {
        reader.finish(rootDisplay);
    }
}

std::vector<VocabularyGroup> sourceVocabulary() {
    // The tag conditions come from no table here, so a change to those words must be repeated in
    // this list by hand.
    std::vector<VocabularyGroup> groups = {
        {"top level", wordsOf<TopLevel>(topLevelKeywords)},
        {"hero lines", wordsOf<HeroLines>(heroLineKeywords)},
        {"tag conditions", {"always", "never", "not"}},
    };
    addMapVocabulary(groups);
    addNPCVocabulary(groups);
    addBoxVocabulary(groups);
    addPictureVocabulary(groups);
    return groups;
}
