#include "carried_source.hpp"
#include "source_parsers.hpp"

#include <algorithm>
#include <set>

namespace {

constexpr const char* topLevelKeywords[] = {"include",       "title",    "about", "title-backdrop",
                                            "start",         "hero",     "tag",   "color",
                                            "palette",       "glyphs",   "tile",  "animation",
                                            "walkabout",     "backdrop", "enemy", "formation",
                                            "formation-set", "box",      "map"};

// Reads the files of a game one after another, following "include".
class GameReader {
  public:
    explicit GameReader(GameBuild& game) : game(game) {}

    void readFile(const std::filesystem::path& path, const std::string& display,
                  const SourcePlace* includedFrom);
    // Checks made once every file has been read.
    void finish(const std::string& rootDisplay);

  private:
    void readBlock(SourceCursor& cursor, const std::filesystem::path& folder,
                   const std::string& display);

    GameBuild& game;
    std::set<std::filesystem::path> seen;
    SourcePlace startPlace;
    int startX = 0;
    int startY = 0;
};

void GameReader::readFile(const std::filesystem::path& path, const std::string& display,
                          const SourcePlace* includedFrom) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (!seen.insert(error ? path : canonical).second) {
        includedFrom->fail(display + " is already included");
    }
    if (!std::filesystem::is_regular_file(path, error)) {
        if (includedFrom) {
            includedFrom->fail(display + " does not exist");
        }
        throw SourceError(display, "does not exist");
    }
    SourceFile file = SourceFile::read(path, display);
    SourceCursor cursor(file);
    std::filesystem::path folder = path.parent_path();
    std::string displayFolder = display.find('/') == std::string::npos
                                    ? std::string()
                                    : display.substr(0, display.rfind('/') + 1);
    while (cursor.skipBlank()) {
        readBlock(cursor, folder, displayFolder);
    }
}

void GameReader::readBlock(SourceCursor& cursor, const std::filesystem::path& folder,
                           const std::string& displayFolder) {
    const SourceLine& line = cursor.peek();
    const std::string& key = line.word(0);
    if (key == "include") {
        cursor.take();
        line.expectWords(2, 2);
        readFile(folder / line.word(1), displayFolder + line.word(1), &line.place);
    } else if (key == "title" || key == "about") {
        cursor.take();
        line.expectWords(2, 2);
        if (line.word(1).size() > 38) {
            line.fail("a game's " + key + " has at most 38 characters");
        }
        if (!game.rpg.browse) {
            game.rpg.browse = std::make_unique<Browse>();
        }
        auto& field = key == "title" ? game.rpg.browse->firstText : game.rpg.browse->secondText;
        field.fill('\0');
        std::copy(line.word(1).begin(), line.word(1).end(), field.begin());
    } else if (key == "title-backdrop") {
        cursor.take();
        line.expectWords(2, 2);
        game.titleGiven = true;
        game.symbols.later(SymbolKind::Backdrop, line.word(1), line.place, [this](int n) {
            game.rpg.general.titleBackdrop = static_cast<short>(n);
        });
    } else if (key == "start") {
        cursor.take();
        line.expectWords(4, 4);
        game.startGiven = true;
        startPlace = line.place;
        startX = line.number(2, 0, 250);
        startY = line.number(3, 0, 250);
        game.rpg.general.startX = static_cast<short>(startX);
        game.rpg.general.startY = static_cast<short>(startY);
        game.symbols.later(SymbolKind::Map, line.word(1), line.place,
                           [this](int n) { game.rpg.general.startMap = static_cast<short>(n); });
    } else if (key == "hero") {
        cursor.take();
        line.expectWords(6, 6);
        if (line.word(2) != "walkabout" || line.word(4) != "palette") {
            line.fail("expected 'hero NAME walkabout SPRITE palette PALETTE'");
        }
        if (line.word(1).size() > 16) {
            line.fail("a hero's name has at most 16 characters");
        }
        auto hero = std::make_unique<Hero>();
        std::copy(line.word(1).begin(), line.word(1).end(), hero->name.begin());
        Hero* h = hero.get();
        game.symbols.later(SymbolKind::Walkabout, line.word(3), line.place,
                           [h](int n) { h->walkaboutSprite = static_cast<short>(n); });
        game.symbols.later(SymbolKind::Palette, line.word(5), line.place,
                           [h](int n) { h->walkaboutPalette = static_cast<short>(n); });
        game.rpg.heroes.push_back(std::move(hero));
    } else if (key == "tag") {
        cursor.take();
        line.expectWords(3, 3);
        if (line.word(2).size() > 20) {
            line.fail("a tag's description has at most 20 characters");
        }
        game.symbols.define(SymbolKind::Tag, line.word(1), static_cast<int>(game.rpg.tags.size()),
                            line.place);
        auto tag = std::make_unique<Tag>();
        std::copy(line.word(2).begin(), line.word(2).end(), tag->name.begin());
        game.rpg.tags.push_back(std::move(tag));
    } else if (key == "color") {
        readColor(game, cursor.take());
    } else if (key == "palette") {
        readPalette(game, cursor.take());
    } else if (key == "glyphs") {
        readGlyphs(game, cursor);
    } else if (key == "tile") {
        readTile(game, cursor);
    } else if (key == "animation") {
        readAnimation(game, cursor.take());
    } else if (key == "walkabout") {
        readWalkabout(game, cursor);
    } else if (key == "backdrop") {
        readBackdrop(game, cursor, folder);
    } else if (key == "enemy") {
        readEnemy(game, cursor);
    } else if (key == "formation") {
        readFormation(game, cursor);
    } else if (key == "formation-set") {
        readFormationSet(game, cursor.take());
    } else if (key == "box") {
        readTextbox(game, cursor);
    } else if (key == "map") {
        readMap(game, cursor);
    } else if (isCarriedKeyword(key)) {
        readCarried(game, cursor);
    } else {
        line.fail("unknown keyword '" + key + "'");
    }
}

void GameReader::finish(const std::string& rootDisplay) {
    auto missing = [&](const std::string& what) { throw SourceError(rootDisplay, what); };
    if (game.rpg.maps.getSize() == 0) {
        missing("the game has no map");
    }
    if (!game.startGiven) {
        missing("the game has no 'start MAP X Y'");
    }
    if (!game.titleGiven) {
        missing("the game has no 'title-backdrop NAME'");
    }
    if (game.rpg.heroes.empty()) {
        missing("the game has no hero");
    }
    if (!game.fontGiven) {
        missing("the game has no font ('glyphs')");
    }
    game.symbols.resolveAll();
    const Map* start = game.rpg.maps.at(static_cast<unsigned>(game.rpg.general.startMap));
    if (startX >= start->tilemap.getWidth() || startY >= start->tilemap.getHeight()) {
        startPlace.fail("the start tile lies outside map '" +
                        game.mapIds[static_cast<std::size_t>(game.rpg.general.startMap)] + "'");
    }
}

} // namespace

bool isTopLevelKeyword(const std::string& word) {
    return isCarriedKeyword(word) ||
           std::find_if(std::begin(topLevelKeywords), std::end(topLevelKeywords),
                        [&](const char* k) { return word == k; }) != std::end(topLevelKeywords);
}

bool moreInBlock(SourceCursor& cursor) {
    return cursor.skipBlank() && !isTopLevelKeyword(cursor.peek().word(0));
}

void readGameSources(const std::filesystem::path& root, const std::string& rootDisplay,
                     GameBuild& game) {
    GameReader reader(game);
    reader.readFile(root, rootDisplay, nullptr);
    reader.finish(rootDisplay);
}
