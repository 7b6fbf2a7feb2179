#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

// What reading one file of the sources gave: its bytes, or why there are none, as the words
// that follow the file's name in a message ("does not exist", "leaves the sources folder").
struct SourceRead {
    // Shared: a folder that holds its files in memory lends them instead of copying them.
    std::shared_ptr<const std::string> text;
    std::string problem;
};

// Where the files of a game's sources come from: a folder on disk for rpgplay-build, or files
// held in memory, which is how rpgplay-export proves the sources it writes before any of them
// reaches the disk. Paths are those the sources name, joined to the root's folder. The root's
// folder is a sandbox: a path that leaves it, by ".." or through a symbolic link, names nothing
// that can be read, so the sources can never bring another file into a build or a message.
class SourceFolder {
  public:
    virtual ~SourceFolder() = default;
    // The regular file at `path`, at most `limit` bytes.
    virtual SourceRead read(const std::filesystem::path& path, std::uint64_t limit) const = 0;
    // One path for every way of naming the same file, so that a second include is found.
    virtual std::filesystem::path identity(const std::filesystem::path& path) const = 0;
};

// The files of a folder on disk under `root` (relative to the working folder or not).
class DiskFolder : public SourceFolder {
  public:
    explicit DiskFolder(const std::filesystem::path& root);
    SourceRead read(const std::filesystem::path& path, std::uint64_t limit) const override;
    std::filesystem::path identity(const std::filesystem::path& path) const override;

  private:
    // The path with every link resolved, when it lies inside the root; empty otherwise.
    std::filesystem::path inside(const std::filesystem::path& path) const;
    std::filesystem::path namedRoot; // absolute, as named
    std::filesystem::path root;      // absolute, every link resolved
};

// Files by their path relative to the sources' root ("game.txt", "maps/map-0.txt").
class MemoryFolder : public SourceFolder {
  public:
    explicit MemoryFolder(const std::map<std::string, std::string>& files) : files(files) {}
    SourceRead read(const std::filesystem::path& path, std::uint64_t limit) const override;
    std::filesystem::path identity(const std::filesystem::path& path) const override;

  private:
    const std::map<std::string, std::string>& files;
};
