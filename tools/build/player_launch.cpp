/*
 * Runs the player as a child process whose pid is the only state kept: above zero it names a child
 * not yet waited for. start() sets it without looking at the old value, so an earlier child has to
 * be ended or stopped first. ended() polls and stop() blocks, and both put it back to -1.
 */
#include "player_launch.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

std::vector<fs::path> playerPlaces(const fs::path& buildTool) {
    const fs::path folder = buildTool.parent_path();
    std::vector<fs::path> places = {folder / "rpgplay"};
    // A tool in out/tools/build/ adds out/rpgplay as the second place.
    if (folder.filename() == "build" && folder.parent_path().filename() == "tools") {
        places.push_back(folder.parent_path().parent_path() / "rpgplay");
    }
    return places;
}

PlayerProcess::~PlayerProcess() {
    stop();
}

bool PlayerProcess::start(const fs::path& buildTool, const std::string& archive,
                          std::string& error) {
    std::string program = "rpgplay";
    for (const fs::path& place : playerPlaces(buildTool)) {
        if (::access(place.c_str(), X_OK) == 0) {
            program = place.string();
            break;
        }
    }
    std::string watch = "--watch";
    std::string endOfOptions = "--";
    std::string path = archive;
    char* arguments[] = {program.data(), watch.data(), endOfOptions.data(), path.data(), nullptr};
    // With a slash it is run as named; without one it is looked for on the PATH.
    const bool named = program.find('/') != std::string::npos;
    // Both calls return the error number instead of setting errno, so strerror() is given that
    // result.
    int failed = named
                     ? ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environ)
                     : ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, arguments, environ);
    if (failed != 0) {
        pid = -1;
        error = "cannot start " + program + ": " + std::strerror(failed);
        return false;
    }
    return true;
}

bool PlayerProcess::ended(int& status) {
    if (pid <= 0) {
        return false;
    }
    int raw = 0;
    // WNOHANG returns 0 while the child runs, which leaves `status` untouched.
    pid_t done = ::waitpid(pid, &raw, WNOHANG);
    if (done != pid) {
        return false;
    }
    pid = -1;
    // A player killed by SIGTERM (15) gives 143.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return true;
}

void PlayerProcess::stop() {
    if (pid <= 0) {
        return;
    }
    ::kill(pid, SIGTERM);
    // A signal can interrupt the wait; giving up then would leave the child uncollected.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
}
