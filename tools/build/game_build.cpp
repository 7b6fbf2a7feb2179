/*
 * Gives a build its starting database and the helpers that source readers share. Both constructors
 * go through start, whose placeholder records fix the numbering that tagCondition relies on. The
 * zero-fill functions weigh a running total against the source bytes read so far, and namedFile
 * turns a word of a line into a path.
 */
#include "game_build.hpp"

#include "io/file_read.hpp"

// `own` is declared before `rpg`, so it already holds the database when the reference is bound.
GameBuild::GameBuild() : own(std::make_unique<RPG>()), rpg(*own) {
    start();
}

GameBuild::GameBuild(RPG& database) : rpg(database) {
    start();
}

void GameBuild::start() {
    // Zero would be a real palette number, so unused characters need -1.
    colorOfChar.fill(-1);
    rpg.masterPalette = std::make_unique<MasterPalette>();
    rpg.masterPalette->colors.assign(MasterPalette::colorCount, Color());
    rpg.font = std::make_unique<Font>();
    rpg.tilesets[0]->tiles.resize(MaptileNode::tileCount);
    // Tags 0 and 1 are the fixed "never" and "always" conditions; box 0 stands for "no box" in
    // NPCs, so the sources' tags count from 2 and their boxes from 1.
    rpg.tags.push_back(std::make_unique<Tag>());
    rpg.tags.push_back(std::make_unique<Tag>());
    rpg.textboxes.push_back(std::make_unique<Textbox>());
}

std::size_t tagCondition(GameBuild& game, const SourceLine& line, std::size_t at,
                         std::function<void(int)> set) {
    const std::string& w = line.word(at);
    if (w == "always") {
        set(1);
        return 1;
    }
    if (w == "never") {
        set(0);
        return 1;
    }
    if (w == "not") {
        // An off condition is the negated tag number: tag 5 gives -5. Named tags reach `set`
        // later, so whatever it refers to must live until then.
        game.symbols.later(SymbolKind::Tag, line.word(at + 1), line.wordPlace(at + 1),
                           [set](int n) { set(-n); });
        return 2;
    }
    game.symbols.later(SymbolKind::Tag, w, line.wordPlace(at), std::move(set));
    return 1;
}

std::uint64_t GameBuild::zeroFillLimit() const {
    // With 1 MiB of sources read, the limit is 8 + 64 = 72 MiB; it rises as more files are read.
    return zeroFillPerSourceByte * sourceBytes + zeroFillBase;
}

void GameBuild::chargeZeroFill(const SourcePlace& place, std::uint64_t bytes) {
    zeroFill += bytes;
    if (zeroFill > zeroFillLimit()) {
        place.fail("the carried blocks so far leave " + std::to_string(zeroFill) +
                   " bytes that no row writes to be filled with zeros; a build may fill at most " +
                   std::to_string(zeroFillPerSourceByte) + " times its sources' size plus " +
                   byteSizeText(zeroFillBase) + " (" + std::to_string(zeroFillLimit()) +
                   " bytes here)");
    }
}

std::filesystem::path namedFile(const std::filesystem::path& folder, const SourceLine& line,
                                std::size_t word) {
    const std::string& name = line.word(word);
    // Joining with `/` would drop `folder` if the name were absolute.
    if (std::filesystem::path(name).is_absolute()) {
        line.fail(name + " is an absolute path; the sources name their files relative to the "
                         "file that names them, inside the sources folder");
    }
    return folder / name;
}
