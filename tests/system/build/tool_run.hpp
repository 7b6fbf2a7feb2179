#pragma once

#include "data/rpg.hpp"
#include "support/program_run.hpp"

#include <filesystem>
#include <string>

using ScratchFolder = TempFolder;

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
