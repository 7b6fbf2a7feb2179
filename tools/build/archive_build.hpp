#pragma once

#include "data/archive_writer.hpp"
#include "game_build.hpp"

#include <string>
#include <vector>

// The first part of every lump name: the output file's name in capitals ("demo.rpg" gives
// "DEMO"), letters and digits only, at most 8; "GAME" when nothing is left.
std::string lumpPrefix(const std::string& outputPath);

// What the sources say beyond the records they name: the archive's name record and the default
// passability of the tileset's tiles.
void completeGame(GameBuild& game, const std::string& prefix);

struct BuildOptions {
    bool strict = false; // what would be a warning is an error
};

// Reads SOURCE_DIR/game.txt and everything it includes into `archive`, its lump names starting
// with the sources' `lump-prefix`, or with `prefix` when they give none. False on any mistake,
// with every mistake of the sources in `error` (one "file:line:column: message" a line, then
// their count); warnings as for buildArchive (dropped when `warnings` is null).
bool compileGame(const std::string& sourceDir, const std::string& prefix, ArchiveWriter& archive,
                 std::string* error, const BuildOptions& options = {},
                 std::vector<std::string>* warnings = nullptr);

// The same for sources in `files`, whose game.txt is `root` + "game.txt" ("" or a folder
// ending in '/'); errors name files by that path.
bool compileSources(const SourceFolder& files, const std::string& root, const std::string& prefix,
                    ArchiveWriter& archive, std::string* error, const BuildOptions& options = {},
                    std::vector<std::string>* warnings = nullptr);

// The same into `database` (as made, empty), which then holds what the sources make with their
// carried records applied: what the archive is written from. Written into `archive` as well
// when it is not null.
bool compileInto(const SourceFolder& files, const std::string& root, const std::string& prefix,
                 RPG& database, ArchiveWriter* archive, std::string* error,
                 const BuildOptions& options = {}, std::vector<std::string>* warnings = nullptr);

// Reads SOURCE_DIR/game.txt and everything it includes and writes the archive to `output`.
// The archive is written whole or not at all: on any mistake the output file is left as it was,
// and `error` says what is wrong. What builds but will play wrong goes to `warnings`, one
// "file:line: warning: message" each; with `strict` those are errors instead, except the notes
// ("file:line: note: message") about what may well be meant.
bool buildArchive(const std::string& sourceDir, const std::string& output,
                  const BuildOptions& options, std::string* error,
                  std::vector<std::string>* warnings);
