#pragma once

#include "source_writer.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Putting an export's sources on disk without ever losing a folder: the new folder is written
// and proven beside the target, the old one is renamed aside, the new one renamed in, and only
// then is the old one removed.

// What replacing the folder `target` would lose: every entry that is not one an export writes
// (the files of `tree` by name, maps/NAME.txt of any map and carried/NAME.bin of any block), as
// paths relative to `target`, folders ending in '/'. Links and special files are always listed (an
// export writes none).
std::vector<std::string> entriesNotExported(const std::filesystem::path& target,
                                            const SourceTree& tree);

// Writes the files of `tree` into `folder`, making the folders they need; every file is created
// new, never written through a link or over a file. Empty, or "PATH: why" for the file that
// could not be written.
std::string writeNewTree(const SourceTree& tree, const std::filesystem::path& folder);

// The file-system steps placeExport takes, so that a test can make one of them fail.
struct FolderSteps {
    // Renames `from` to `to` when `to` does not exist; 0, or an errno value.
    std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)> rename;
    // Removes a folder and everything in it; empty, or why it stopped part way.
    std::function<std::string(const std::filesystem::path& folder)> removeAll;
};
FolderSteps systemFolderSteps();

struct PlacedExport {
    bool ok = false;
    std::string error;   // when not ok: what failed, and that the old folder is as it was
    std::string warning; // when ok: what of the old folder could not be removed, and where it is
};

// Writes `tree` into a new folder beside `target` (".NAME.export-PID-N"), lets go of it, lets
// `prove` check the folder (empty: sound; else why not) and puts it in `target`'s place. An
// existing `target` is renamed aside first and removed once the new folder is in; on any failure
// before that it is put back whole and the new folder is removed.
PlacedExport placeExport(SourceTree tree, const std::filesystem::path& target,
                         const std::function<std::string(const std::filesystem::path&)>& prove,
                         const FolderSteps& steps = systemFolderSteps());
