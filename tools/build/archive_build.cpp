/*
 * Turns a game's text sources into an archive. buildArchive, compileGame and compileSources each
 * wrap the next, and compileInto does the work: it reads the sources, stops if they have errors,
 * completes the database, applies the carried records and fills the archive. The order matters, as
 * each step works on the database the one before it left. buildArchive writes the output file only
 * after all of this has succeeded.
 */
#include "archive_build.hpp"

#include "data/archive_writer.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

// Drops the folder and the last extension first, so "out/my.game-2.rpg" gives "MYGAME2".
std::string lumpPrefix(const std::string& outputPath) {
    std::string stem = std::filesystem::path(outputPath).stem().string();
    std::string prefix;
    for (char c : stem) {
        // The casts are needed because isalnum and toupper are undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(c)) && prefix.size() < 8) {
            prefix += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return prefix.empty() ? "GAME" : prefix;
}

void completeGame(GameBuild& game, const std::string& prefix) {
    auto archinym = std::make_unique<Archinym>();
    std::string name = prefix;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The copy takes the whole name whatever its length, so the prefix has to fit in firstLine.
    std::copy(name.begin(), name.end(), archinym->firstLine.begin());
    std::string maker = "rpgplay-build";
    std::copy(maker.begin(), maker.end(), archinym->secondLine.begin());
    game.rpg.archinym = std::move(archinym);

    // The tiles' walls are the tileset's default passability: plane k is wall bit k.
    auto defaults = std::make_unique<DefPass>();
    for (int t = 0; t < MaptileNode::tileCount; ++t) {
        for (int k = 0; k < DefPass::planes; ++k) {
            // Walls of 5, binary 101, give (5 >> 1) & 1 = 0 in plane 1 and (5 >> 2) & 1 = 1 in
            // plane 2.
            defaults->flags[static_cast<std::size_t>(k)][static_cast<std::size_t>(t)] =
                (game.tileWalls[static_cast<std::size_t>(t)] >> k) & 1;
        }
    }
    // Cleared first, so that this record is the only one in the list.
    game.rpg.defPasses.clear();
    game.rpg.defPasses.push_back(std::move(defaults));
}

bool compileGame(const std::string& sourceDir, const std::string& prefix, ArchiveWriter& archive,
                 std::string* error, const BuildOptions& options,
                 std::vector<std::string>* warnings) {
    std::string dir = sourceDir;
    // "game//" becomes "game", and one slash is put back for the root below. A lone "/" is kept,
    // since an empty path would mean game.txt without a folder.
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    return compileSources(DiskFolder(dir), dir.empty() ? dir : dir + "/", prefix, archive, error,
                          options, warnings);
}

bool compileSources(const SourceFolder& files, const std::string& root, const std::string& prefix,
                    ArchiveWriter& archive, std::string* error, const BuildOptions& options,
                    std::vector<std::string>* warnings) {
    RPG database;
    return compileInto(files, root, prefix, database, &archive, error, options, warnings);
}

// `error` must not be null, as every failure here writes to it unchecked; `archive` and `warnings`
// may be.
bool compileInto(const SourceFolder& files, const std::string& root, const std::string& prefix,
                 RPG& database, ArchiveWriter* archive, std::string* error,
                 const BuildOptions& options, std::vector<std::string>* warnings) {
    const std::string gameText = root + "game.txt";
    GameBuild game(database);
    readGameSources(files, gameText, gameText, game);
    // Warnings are looked at only when the sources have no errors. With `strict` this loop adds
    // errors itself, which is why errors are tested again after it instead of in an else: one
    // warning fails the build, while a note is still only passed on.
    if (!game.errors.any()) {
        for (const GameBuild::Warning& w : game.warnings) {
            SourceMessage::Level level = w.note ? SourceMessage::NOTE : SourceMessage::WARNING;
            if (options.strict && !w.note) {
                game.errors.add(w.place, w.message);
            } else if (warnings) {
                warnings->push_back(formatSourceMessage({level, w.place, w.message}));
            }
        }
    }
    if (game.errors.any()) {
        *error = game.errors.report();
        return false;
    }
    const std::string& lumpNames = game.lumpPrefix.empty() ? prefix : game.lumpPrefix;
    completeGame(game, lumpNames);
    // An empty string means success. The message has no line of its own to point to, so it is
    // reported against game.txt as a whole.
    if (std::string carriedError = applyCarried(game.rpg, game.carried); !carriedError.empty()) {
        *error = gameText + ": " + carriedError;
        return false;
    }
    game.carried.records = {}; // in the database now: not kept while the lumps are written
    if (!archive) {
        return true;
    }
    if (std::string patchError = addCarriedGame(*archive, game.rpg, game.carried, lumpNames);
        !patchError.empty()) {
        *error = gameText + ": " + patchError;
        return false;
    }
    return true;
}

bool buildArchive(const std::string& sourceDir, const std::string& output,
                  const BuildOptions& options, std::string* error,
                  std::vector<std::string>* warnings) {
    ArchiveWriter archive;
    // The output's name gives only the fallback prefix. A failed build returns here, before the
    // output file is touched.
    if (!compileGame(sourceDir, lumpPrefix(output), archive, error, options, warnings)) {
        return false;
    }

    // Written as a new file beside the target and renamed over it, so a reader never sees half
    // an archive and nothing planted beside it is written through.
    std::string why;
    if (!archive.writeFile(output, &why)) {
        *error = output + ": cannot be written: " + why;
        return false;
    }
    return true;
}
