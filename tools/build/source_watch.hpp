#pragma once

#include "io/file_stamp.hpp"

#include <filesystem>
#include <map>
#include <string>

// Tells when a file of a sources folder is written, created, renamed or deleted, in the folder
// or in any folder under it (a folder made later included). It uses the kernel's file
// notification and falls back to looking at every file four times a second where that is not
// available (or when asked to). Editors' swap, backup and lock files (names that start with "."
// or end with "~", "#NAME#") and the archive being written, with its drafts, are not sources.
class SourceWatcher {
  public:
    enum class Wait {
        CHANGED, // something changed (more may follow at once: a burst)
        QUIET,   // nothing changed within the time
        WOKEN,   // `wakeFd` became readable
    };

    // `ignoredOutput` is the archive the watch writes, perhaps inside the folder.
    SourceWatcher(std::filesystem::path root, const std::filesystem::path& ignoredOutput,
                  bool polling = false);
    ~SourceWatcher();
    SourceWatcher(const SourceWatcher&) = delete;
    SourceWatcher& operator=(const SourceWatcher&) = delete;

    // Waits up to `milliseconds` (and returns early when `wakeFd`, if not -1, can be read).
    Wait wait(int milliseconds, int wakeFd);
    // Watches the folder afresh (after it was gone and came back).
    void restart();
    bool notifying() const { return notify >= 0; }

    // The interval between two looks when polling, in milliseconds.
    static constexpr int pollInterval = 250;

  private:
    bool ignored(const std::filesystem::path& folder, const std::string& name) const;
    void watchTree(const std::filesystem::path& folder);
    bool readEvents();
    std::map<std::string, FileStamp> scan() const;
    void stopNotifying();

    std::filesystem::path root;
    std::filesystem::path outputFolder;
    std::string outputName;
    int notify = -1;
    // The folder of each watch.
    std::map<int, std::filesystem::path> watches;
    // When polling: every file and folder under the root as last seen.
    std::map<std::string, FileStamp> seen;
};

// Why the sources folder cannot be watched now ("does not exist", "cannot be read: Permission
// denied", "is not a folder"), or empty when it can.
std::string sourcesFolderProblem(const std::filesystem::path& root);
