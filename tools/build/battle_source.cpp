#include "pixel_art.hpp"
#include "record_stats.hpp"
#include "source_parsers.hpp"

#include <algorithm>

namespace {

constexpr int sizeClassPixels[] = {34, 50, 80};

void copyName(std::array<char, Enemy::nameField>& field, const std::string& name) {
    field.fill('\0');
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), field.size() - 1), field.begin());
}

} // namespace

const WordChoice enemySizeWords[3] = {{"small", 0}, {"medium", 1}, {"large", 2}};

// enemy NAME small|medium|large palette PALETTE [scale N], then its picture in sprite art:
// 34, 50 or 80 pixels square.
void readEnemy(GameBuild& game, SourceCursor& cursor, const SourceLine& line) {
    int size = chooseWord(line, 2, enemySizeWords, "an enemy size");
    if (line.word(3) != "palette") {
        line.failAt(3, "expected 'palette NAME' after the size");
    }
    int pixels = sizeClassPixels[size];
    int scale = artScale(line, 5, pixels);
    if (line.words.size() > 5 && line.word(5) != "scale") {
        line.failAt(5, "unknown enemy option '" + line.word(5) + "'");
    }
    auto enemy = std::make_unique<Enemy>();
    KeptOnFailure keep(game, enemy);
    copyName(enemy->name, line.word(1));
    enemy->size = static_cast<short>(size);
    Enemy* target = enemy.get();
    game.symbols.later(SymbolKind::Palette, line.word(3 + 1), line.wordPlace(3 + 1),
                       [target](int n) { target->palette = static_cast<short>(n); });
    auto& pictures = size == 0   ? game.rpg.smallEnemyGraphics
                     : size == 1 ? game.rpg.mediumEnemyGraphics
                                 : game.rpg.largeEnemyGraphics;
    enemy->picture = static_cast<short>(pictures.size());
    PixelArt art =
        readArt(cursor, pixels, pixels, scale, spriteArtValue, "enemy '" + line.word(1) + "'");
    auto picture = std::make_unique<PaletteGraphics>();
    toPaletteGraphics(art, *picture);
    pictures.push_back(std::move(picture));
    readOptionalStats(cursor, *enemy, "enemy '" + line.word(1) + "'");
    game.symbols.define(SymbolKind::Enemy, line.word(1), static_cast<int>(game.rpg.enemies.size()),
                        line.place);
    game.rpg.enemies.push_back(std::move(enemy));
}

// formation NAME backdrop BACKDROP, then up to eight lines "ENEMY X Y": the top-left corner of
// each enemy's picture on the 320 x 200 battle screen.
void readFormation(GameBuild& game, SourceCursor& cursor, const SourceLine& header) {
    if (header.word(2) != "backdrop") {
        header.failAt(2, "expected 'backdrop NAME' after the formation's name");
    }
    auto formation = std::make_unique<EnemyFormation>();
    KeptOnFailure keep(game, formation);
    EnemyFormation* target = formation.get();
    game.symbols.later(SymbolKind::Backdrop, header.word(3), header.wordPlace(3),
                       [target](int n) { target->backdrop = static_cast<short>(n); });
    int slot = 0;
    while (moreInBlock(cursor)) {
        const SourceLine& line = cursor.take();
        if (slot == EnemyFormation::slots) {
            line.fail("a formation holds at most 8 enemies");
        }
        checkWordCount(line, "ENEMY X Y", 3, 3, nullptr);
        std::size_t s = static_cast<std::size_t>(slot++);
        formation->posX[s] = static_cast<short>(line.number(1, -80, 320));
        formation->posY[s] = static_cast<short>(line.number(2, -80, 200));
        game.symbols.later(SymbolKind::Enemy, line.word(0), line.wordPlace(0),
                           [target, s](int n) { target->enemies[s] = static_cast<short>(n + 1); });
    }
    if (slot == 0) {
        // Still defined, so that what names it is not reported as well.
        game.errors.add(header.place, "formation '" + header.word(1) + "' has no enemies");
    }
    game.symbols.define(SymbolKind::Formation, header.word(1),
                        static_cast<int>(game.rpg.formations.size()), header.place);
    game.rpg.formations.push_back(std::move(formation));
}

// formation-set NAME frequency N FORMATION...: the formations of random battles on the map
// cells marked with this set (up to 20; naming one twice makes it twice as likely). Each step
// on such a cell counts N off a countdown that starts at 60 to 99.
void readFormationSet(GameBuild& game, const SourceLine& line) {
    if (line.word(2) != "frequency") {
        line.failAt(2, "expected 'frequency N' after the set's name");
    }
    // A map's zone cell holds the set's number + 1 in one byte.
    if (game.rpg.formationSets.size() >= 255) {
        line.fail("a game has at most 255 formation sets");
    }
    auto set = std::make_unique<EnemyFormationSet>();
    KeptOnFailure keep(game, set);
    set->battleFrequency = static_cast<short>(line.number(3, 1, 100));
    EnemyFormationSet* target = set.get();
    for (std::size_t i = 4; i < line.words.size(); ++i) {
        std::size_t entry = i - 4;
        game.symbols.later(
            SymbolKind::Formation, line.words[i], line.wordPlace(i),
            [target, entry](int n) { target->formations[entry] = static_cast<short>(n + 1); });
    }
    game.symbols.define(SymbolKind::FormationSet, line.word(1),
                        static_cast<int>(game.rpg.formationSets.size()), line.place);
    game.rpg.formationSets.push_back(std::move(set));
}
