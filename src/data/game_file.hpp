#pragma once

#include "data/rpg.hpp"

#include <memory>
#include <string>

// A game read from an archive file, with what the player has to tell before play.
struct LoadedGame {
    // Never null: an archive that cannot be opened gives an empty database.
    std::unique_ptr<RPG> rpg;
    // Why there is nothing to play (cannot open the file, no map in it); empty when all is well.
    std::string problem;
};

// Reads the whole archive at `path` and closes it; unknown lumps are listed on standard output.
LoadedGame loadGame(const std::string& path);
