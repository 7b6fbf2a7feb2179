#pragma once

#include "data/archive_writer.hpp"
#include "game_build.hpp"

#include <string>

// The first part of every lump name: the output file's name in capitals ("demo.rpg" gives
// "DEMO"), letters and digits only, at most 8; "GAME" when nothing is left.
std::string lumpPrefix(const std::string& outputPath);

// What the sources say beyond the records they name: the archive's name record and the default
// passability of the tileset's tiles.
void completeGame(GameBuild& game, const std::string& prefix);

// Reads SOURCE_DIR/game.txt and everything it includes into `archive`, its lump names starting
// with `prefix`. False with "file:line: message" in `error` on any mistake.
bool compileGame(const std::string& sourceDir, const std::string& prefix, ArchiveWriter& archive,
                 std::string* error);

// Reads SOURCE_DIR/game.txt and everything it includes and writes the archive to `output`.
// The archive is written whole or not at all: on any mistake the output file is left as it was,
// and `error` says "file:line: message".
bool buildArchive(const std::string& sourceDir, const std::string& output, std::string* error);
