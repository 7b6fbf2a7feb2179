/*
 * Opens an archive as a lump and fills a new game database from it.
 */
#include "data/game_file.hpp"

#include "data/loader.hpp"

ArchiveFile openArchive(const std::string& path) {
    ArchiveFile file{Lump(path), {}};
    if (!file.lump.read()) {
        file.error = file.lump.openError();
    }
    return file;
}

LoadedGame loadGame(const std::string& path) {
    LoadedGame game{std::make_unique<RPG>(), {}, {}};
    ArchiveFile file = openArchive(path);
    // Runs even after a failed open; the error text is carried along separately.
    file.lump >> *game.rpg;
    game.problem = loadProblem(file.lump, *game.rpg);
    game.openError = file.error;
    file.lump.close();
    return game;
}
