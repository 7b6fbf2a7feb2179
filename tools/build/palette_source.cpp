#include "source_parsers.hpp"

#include <algorithm>

int colorByName(const GameBuild& game, const std::string& name, const SourcePlace& place) {
    auto it = game.colorOfName.find(name);
    if (it != game.colorOfName.end()) {
        return it->second;
    }
    std::vector<std::string> known;
    for (const auto& [defined, index] : game.colorOfName) {
        known.push_back(defined);
    }
    // The hash table's order is no order to suggest in.
    std::sort(known.begin(), known.end());
    place.fail("unknown colour '" + name + "'" + didYouMean(name, known));
}

// color INDEX CHAR NAME RED GREEN BLUE: one master-palette entry, 6 bits a component. CHAR
// draws it in 8-bit art; "-" when it is not drawn.
void readColor(GameBuild& game, const SourceLine& line) {
    int index = line.number(1, 0, 255);
    const std::string& glyph = line.word(2);
    const std::string& name = line.word(3);
    if (game.colorDefined[static_cast<std::size_t>(index)]) {
        line.fail("colour " + std::to_string(index) + " is already defined");
    }
    if (!game.colorOfName.try_emplace(name, index).second) {
        line.fail("colour '" + name + "' is already defined");
    }
    if (glyph.size() != 1) {
        line.fail("a colour is drawn with one character, not '" + glyph + "'");
    }
    if (glyph != "-") {
        int& owner = game.colorOfChar[static_cast<unsigned char>(glyph[0])];
        if (owner >= 0) {
            line.fail("'" + glyph + "' already draws colour " + std::to_string(owner));
        }
        owner = index;
    }
    game.colorDefined[static_cast<std::size_t>(index)] = true;
    game.rpg.masterPalette->colors[static_cast<std::size_t>(index)] =
        Color(line.number(4, 0, 63), line.number(5, 0, 63), line.number(6, 0, 63));
}

// palette NAME COLOUR...: a 16-colour sprite palette, entry 0 first; missing entries are 0.
void readPalette(GameBuild& game, const SourceLine& line) {
    auto palette = std::make_unique<TuvoPalette>();
    KeptOnFailure keep(game, palette);
    TuvoPalette* target = palette.get();
    game.settle.push_back([&game, target, line] {
        for (std::size_t i = 2; i < line.words.size(); ++i) {
            target->entries[i - 2] =
                static_cast<unsigned char>(colorByName(game, line.words[i], line.wordPlace(i)));
        }
    });
    game.paletteColours.push_back(line.words.size() - 2);
    game.symbols.define(SymbolKind::Palette, line.word(1),
                        static_cast<int>(game.rpg.palettes.size()), line.place);
    game.rpg.palettes.push_back(std::move(palette));
}
