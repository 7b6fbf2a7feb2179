#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

// The player started beside the watching build: "rpgplay --watch -- ARCHIVE", as an argument
// vector (never through a shell), found next to the build tool, where a build tree puts it, or
// on the PATH.
class PlayerProcess {
  public:
    PlayerProcess() = default;
    ~PlayerProcess();
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    // False with the reason when no player could be started.
    bool start(const std::filesystem::path& buildTool, const std::string& archive,
               std::string& error);
    // Whether it has ended (its exit status, or 128 + the signal, in `status`).
    bool ended(int& status);
    // Ends it (when it still runs) and waits for it.
    void stop();
    bool running() const { return pid > 0; }

  private:
    pid_t pid = -1;
};

// Where the player is looked for, in order: beside the build tool, then where a build tree
// puts it (two folders up from tools/build/); the PATH comes after these.
std::vector<std::filesystem::path> playerPlaces(const std::filesystem::path& buildTool);
