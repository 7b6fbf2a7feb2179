#pragma once

#include <string>

class RPG;

// Opens the "GUI Test" window on the game and runs it until the process ends. `problem` is
// empty, or a short explanation (the archive could not be opened, or holds no map) that the
// window shows instead of a blank picture; the game still runs on whatever was loaded. With a
// `recordPath` the session is recorded there as a replay script (exit status 2 when it cannot
// be written).
int playInWindow(RPG* rpg, const std::string& archivePath, const std::string& problem,
                 const std::string& recordPath = "");
