#pragma once

#include "data/rpg.hpp"
#include "io/lump.hpp"

#include <memory>
#include <string>

// An archive file read whole into memory, ready for the loader.
struct ArchiveFile {
    // Open for reading over the file's bytes; closed when the file could not be read.
    Lump lump;
    // Why the file could not be read (the system's words, such as "No such file or directory" or
    // "Is a directory"); empty when it was.
    std::string error;
    bool opened() const { return error.empty(); }
};

// The one way every program opens an archive: the whole file at once, and only a regular file of
// at most archiveFileLimit bytes (see readWholeFile).
ArchiveFile openArchive(const std::string& path);

// A game read from an archive file, with what the player has to tell before play.
struct LoadedGame {
    // Never null: an archive that cannot be opened gives an empty database.
    std::unique_ptr<RPG> rpg;
    // Why there is nothing to play (cannot open the file, no map in it); empty when all is well.
    std::string problem;
    // Why the file could not be opened; empty when it was read (even when it holds no map).
    std::string openError{};
};

// Reads the whole archive at `path` and closes it; unknown lumps are listed on standard output.
LoadedGame loadGame(const std::string& path);
