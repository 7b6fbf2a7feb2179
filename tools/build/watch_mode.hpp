#pragma once

#include <cstdio>
#include <functional>
#include <string>

// rpgplay-build --watch [--play]: builds, then builds again after every change of the sources.
struct WatchRequest {
    std::string sources;
    std::string output;
    // The build tool's own path, where the player is looked for first.
    std::string buildTool;
    // Start "rpgplay --watch OUTPUT" after the first build, and end with it.
    bool play = false;
    // Look at the files four times a second instead of the kernel's notification.
    bool polling = false;
    // A burst of changes is over once nothing changed for this long (capped at one second).
    int settleMilliseconds = 30;
    // How long a sources folder that is gone (or cannot be read) is waited for.
    int goneLimitMilliseconds = 60000;
};

// One build: prints its messages and gives the number of errors (0 when the archive was
// written, which then replaced the old one; on errors the old one stays).
using BuildRound = std::function<int()>;

// Builds, then waits for changes and builds again until Ctrl+C (or SIGTERM), or until the
// player started with `play` ends. After each build one line goes to `out`: "built OUTPUT in
// N ms" or "OUTPUT kept: N errors". Status: 0 when stopped, or when the player ended; 1 when the
// sources folder was gone for longer than the limit; 2 when the player cannot be started.
int watchSources(const WatchRequest& request, const BuildRound& build, std::FILE* out = stdout);

// The count a build's errors end with ("3 errors" gives 3); 1 for an error that is not the
// sources' (the archive cannot be written).
int buildErrorCount(const std::string& error);

// Ends a watchSources running in another thread, as Ctrl+C would (safe in a signal handler).
void stopWatching();
