#pragma once

#include "io/file_stamp.hpp"

#include <memory>
#include <string>

class RPG;

// Plays the game in the "GUI Test" window as playInWindow does, and follows the archive file:
// each time it is replaced the window switches to the new game in place (see ArchiveWatch),
// telling so on standard error. `rpg` (never null) was read from `archivePath` as `loadedFrom`
// stamped it; `problem` is the notice of that first read, or empty.
int playWatched(std::unique_ptr<RPG> rpg, const std::string& archivePath,
                const std::string& problem, const FileStamp& loadedFrom);
