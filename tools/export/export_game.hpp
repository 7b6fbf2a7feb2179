#pragma once

#include "source_writer.hpp"

#include <filesystem>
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
};

// Turns archive bytes into game sources and proves them: the sources are built (in memory) and
// loaded again, and must give the same database, the same report from the inspector and the
// same bytes in every lump a loader rule reads. Archives whose structure the sources cannot
// reproduce (lumps cut short, partial records, duplicate lumps, bytes after the last lump, bytes
// no rule keeps) are refused.
ExportResult exportArchive(std::span<const unsigned char> archive);

// Writes the files of `tree` under `dir`, creating the folders they need; each file is created
// new (none of them may exist yet).
bool writeSourceTree(const SourceTree& tree, const std::filesystem::path& dir, std::string* error);

// rpgplay-export ARCHIVE SOURCE_DIR [--force | --force-any]: 0 when written, 1 when the archive was
// refused or the folder could not be written, 2 for a wrong command line or an archive that cannot
// be read.
int runExport(int argc, char** argv);
