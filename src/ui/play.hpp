#pragma once

#include <string>

class RPG;

// Opens the "GUI Test" window on the game and runs it until the process ends. `problem` is
// empty, or a short explanation (the archive could not be opened, or holds no map) that the
// window shows instead of a blank picture; the game still runs on whatever was loaded.
int playInWindow(RPG* rpg, const std::string& archivePath, const std::string& problem);
