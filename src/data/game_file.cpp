#include "data/game_file.hpp"

#include "data/loader.hpp"
#include "io/lump.hpp"

LoadedGame loadGame(const std::string& path) {
    LoadedGame game{std::make_unique<RPG>(), {}};
    Lump lump(path);
    lump.read();
    lump >> *game.rpg;
    game.problem = loadProblem(lump, *game.rpg);
    lump.close();
    return game;
}
