#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

// Where the files of a game's sources come from: a folder on disk for rpgplay-build, or files
// held in memory, which is how rpgplay-export proves the sources it writes before any of them
// reaches the disk. Paths are those the sources name, joined to the root's folder.
class SourceFolder {
  public:
    virtual ~SourceFolder() = default;
    // Whether `path` names a file (not a folder) that the sources may read.
    virtual bool exists(const std::filesystem::path& path) const = 0;
    // The file's bytes; nothing when it cannot be read.
    virtual std::optional<std::string> read(const std::filesystem::path& path) const = 0;
    // The same bytes, shared: a folder that holds its files in memory lends them instead of
    // copying them. Null when the file cannot be read.
    virtual std::shared_ptr<const std::string> share(const std::filesystem::path& path) const;
    // One path for every way of naming the same file, so that a second include is found.
    virtual std::filesystem::path identity(const std::filesystem::path& path) const = 0;
};

// The files of a folder on disk; paths are as given (relative to the working folder or not).
class DiskFolder : public SourceFolder {
  public:
    bool exists(const std::filesystem::path& path) const override;
    std::optional<std::string> read(const std::filesystem::path& path) const override;
    std::filesystem::path identity(const std::filesystem::path& path) const override;
};

// Files by their path relative to the sources' root ("game.txt", "maps/map-0.txt"). A path that
// leaves the root names nothing.
class MemoryFolder : public SourceFolder {
  public:
    explicit MemoryFolder(const std::map<std::string, std::string>& files) : files(files) {}
    bool exists(const std::filesystem::path& path) const override;
    std::optional<std::string> read(const std::filesystem::path& path) const override;
    // The file itself, valid as long as the files given to the folder are.
    std::shared_ptr<const std::string> share(const std::filesystem::path& path) const override;
    std::filesystem::path identity(const std::filesystem::path& path) const override;

  private:
    const std::string* find(const std::filesystem::path& path) const;
    const std::map<std::string, std::string>& files;
};
