#pragma once

#include "data/rpg.hpp"

#include <filesystem>
#include <string>

// A folder of its own under the system's temporary folder, removed with the object.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }
    void write(const std::string& name, const std::string& text) const;

  private:
    std::filesystem::path folder;
};

// What a run of rpgplay-build left behind.
struct ToolRun {
    int exitCode = -1;
    std::string errors; // everything it wrote on standard error
};

// `options` go before the paths, as written ("--strict").
ToolRun runBuildTool(const std::filesystem::path& sources, const std::filesystem::path& output,
                     const std::string& options = "");

// Loads an archive with the player's loader; `unknown` receives what the loader printed about
// lumps it does not know.
void loadArchive(const std::filesystem::path& archive, RPG& rpg, std::string* unknown);
