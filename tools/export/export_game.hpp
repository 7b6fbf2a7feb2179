#pragma once

#include "source_writer.hpp"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The outcome of exporting one archive: the source tree, or why the archive cannot be given
// back as sources without losing something.
struct ExportResult {
    bool ok = false;
    std::string message; // the refusal, when not ok
    SourceTree tree;
    std::vector<unsigned char> rebuilt; // the archive the tree builds, when ok
    std::size_t carriedLumps = 0;       // lumps carried whole as bytes
    std::size_t lumps = 0;              // lumps of the archive
    std::size_t tailBytes = 0;          // bytes after the last lump
};

struct ExportOptions {
    bool pngPictures = false; // backdrops as PNG files instead of text grids
    // Whether a step of the proof keeps what it made for a later one (a load, a database)
    // instead of making it again: faster, with more held at once. By the archive's size when
    // not given; the sources and the proof are the same either way.
    std::optional<bool> shareSteps;
};

// Turns archive bytes into game sources and proves them: the sources are built (in memory) into
// the very same file, byte for byte, and the database loaded from it is compared as well. What
// the words cannot say (lumps cut short, duplicate lumps, bytes after the last lump, unknown
// lumps, bytes no record keeps) is carried as bytes; a message only if even that fails.
ExportResult exportArchive(std::span<const unsigned char> archive,
                           const ExportOptions& options = {});

// The line that tells what the export proved: the sources build the archive byte for byte.
std::string provenLine(const std::string& archive, std::size_t bytes, const ExportResult& result);

// Writes the files of `tree` under `dir`, creating the folders they need; each file is created
// new (none of them may exist yet).
bool writeSourceTree(const SourceTree& tree, const std::filesystem::path& dir, std::string* error);

// rpgplay-export ARCHIVE SOURCE_DIR [--force | --force-any] [--pictures text|png]: 0 when
// written (with the proven line on standard output), 1 when the folder could not be written, 2
// for a wrong command line or an archive that cannot be read or exported.
int runExport(int argc, char** argv);
