#include "watch_mode.hpp"

#include "io/printable.hpp"
#include "player_launch.hpp"
#include "source_watch.hpp"

#include <atomic>
#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Signals and stopWatching() wake the watch through this pipe: a byte saying why.
int wakeRead = -1;
int wakeWrite = -1;
// Set by a signal handler and by stopWatching() from another thread: a lock-free atomic serves
// both (a volatile sig_atomic_t is safe for the handler only).
std::atomic<int> stopAsked{0};
static_assert(std::atomic<int>::is_always_lock_free);

void wake(char why) {
    if (wakeWrite >= 0) {
        [[maybe_unused]] ssize_t n = ::write(wakeWrite, &why, 1);
    }
}

void onSignal(int number) {
    if (number != SIGCHLD) {
        stopAsked = 1;
    }
    wake(number == SIGCHLD ? 'c' : 's');
}

// The signal handlers of the watch, set while it runs and put back after.
class SignalsCaught {
  public:
    SignalsCaught() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
            wakeRead = ends[0];
            wakeWrite = ends[1];
        }
        stopAsked = 0;
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 3; ++i) {
            ::sigaction(numbers[i], &action, &before[i]);
        }
    }
    ~SignalsCaught() {
        for (int i = 0; i < 3; ++i) {
            ::sigaction(numbers[i], &before[i], nullptr);
        }
        ::close(wakeRead);
        ::close(wakeWrite);
        wakeRead = wakeWrite = -1;
    }
    SignalsCaught(const SignalsCaught&) = delete;
    SignalsCaught& operator=(const SignalsCaught&) = delete;

  private:
    const int numbers[3] = {SIGINT, SIGTERM, SIGCHLD};
    struct sigaction before[3]{};
};

void drainWake() {
    char bytes[64];
    while (::read(wakeRead, bytes, sizeof bytes) > 0) {
    }
}

long long millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void say(std::FILE* out, const std::string& line) {
    // The build's own messages go to standard error first; this line follows them.
    std::fflush(stderr);
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
}

} // namespace

int buildErrorCount(const std::string& error) {
    const std::size_t last = error.rfind('\n');
    const std::string line = error.substr(last == std::string::npos ? 0 : last + 1);
    std::size_t digits = 0;
    while (digits < line.size() && digits < 9 && line[digits] >= '0' && line[digits] <= '9') {
        ++digits;
    }
    const int count = digits > 0 ? std::stoi(line.substr(0, digits)) : 0;
    return count > 0 && line.compare(digits, 6, " error") == 0 ? count : 1;
}

void stopWatching() {
    stopAsked = 1;
    wake('s');
}

namespace {

// The loop of one watch, step by step. A step lets the loop go on, stops the watch (and the
// player), or ends it at once with the status as it stands.
class WatchLoop {
  public:
    WatchLoop(const WatchRequest& request, const BuildRound& build, std::FILE* out,
              SourceWatcher& watcher, PlayerProcess& player)
        : request(request), build(build), out(out), sources(printable(request.sources)),
          output(printable(request.output)), watcher(watcher), player(player) {}

    int run() {
        while (!stopAsked) {
            Next next = checkFolder();
            if (next == Next::Go) {
                next = buildIfDue();
            }
            if (next == Next::Go) {
                next = waitForChange();
            }
            if (next == Next::End) {
                return status;
            }
            if (next == Next::Stop) {
                break;
            }
        }
        player.stop();
        return status;
    }

  private:
    enum class Next { Go, Stop, End };

    void round() {
        const auto started = Clock::now();
        const int errors = build();
        if (errors == 0) {
            say(out,
                "built " + output + " in " + std::to_string(millisecondsSince(started)) + " ms");
        } else {
            say(out,
                output + " kept: " + std::to_string(errors) + (errors == 1 ? " error" : " errors"));
        }
    }

    // A sources folder that is gone (or cannot be read) is waited for, up to the limit.
    Next checkFolder() {
        const std::string problem = sourcesFolderProblem(request.sources);
        if (problem.empty()) {
            return Next::Go;
        }
        say(out, sources + ": the sources folder " + problem + "; waiting " +
                     std::to_string(request.goneLimitMilliseconds / 1000) +
                     " s for it to come back");
        const auto gone = Clock::now();
        while (!stopAsked && !sourcesFolderProblem(request.sources).empty() &&
               millisecondsSince(gone) < request.goneLimitMilliseconds) {
            watcher.wait(SourceWatcher::pollInterval, wakeRead);
            drainWake();
            int playerStatus = 0;
            if (player.ended(playerStatus)) {
                status = playerStatus == 0 ? 0 : 1;
                return Next::End;
            }
        }
        if (stopAsked) {
            return Next::Stop;
        }
        if (!sourcesFolderProblem(request.sources).empty()) {
            say(out, sources + ": the sources folder did not come back; stopping");
            status = 1;
            return Next::Stop;
        }
        say(out, sources + ": the sources folder is back");
        watcher.restart();
        due = true;
        return Next::Go;
    }

    // A build when one is due, and the player after the first.
    Next buildIfDue() {
        if (!due) {
            return Next::Go;
        }
        round();
        due = false;
        if (request.play && !player.running()) {
            std::string error;
            if (!player.start(request.buildTool, request.output, error)) {
                std::fprintf(stderr, "rpgplay-build: %s\n", printable(error).c_str());
                status = 2;
                return Next::End;
            }
        }
        return Next::Go;
    }

    Next waitForChange() {
        SourceWatcher::Wait what = watcher.wait(1000, wakeRead);
        if (what == SourceWatcher::Wait::WOKEN) {
            drainWake();
            int playerStatus = 0;
            if (request.play && player.ended(playerStatus)) {
                if (playerStatus != 0) {
                    std::fprintf(stderr, "rpgplay-build: the player ended with status %d\n",
                                 playerStatus);
                    status = 1;
                }
                return Next::End;
            }
            return Next::Go;
        }
        if (what == SourceWatcher::Wait::CHANGED) {
            // Editors save in several steps (a new file, a rename, its rights) and a checkout
            // writes many files: all of it is one change.
            const auto burst = Clock::now();
            while (watcher.wait(request.settleMilliseconds, wakeRead) ==
                       SourceWatcher::Wait::CHANGED &&
                   millisecondsSince(burst) < 1000) {
            }
            due = true;
        }
        return Next::Go;
    }

    const WatchRequest& request;
    const BuildRound& build;
    std::FILE* out;
    const std::string sources;
    const std::string output;
    SourceWatcher& watcher;
    PlayerProcess& player;
    bool due = true;
    int status = 0;
};

} // namespace

int watchSources(const WatchRequest& request, const BuildRound& build, std::FILE* out) {
    SignalsCaught signals;
    say(out, "watching " + printable(request.sources) + " (Ctrl+C to stop)");
    SourceWatcher watcher(request.sources, request.output, request.polling);
    PlayerProcess player;
    return WatchLoop(request, build, out, watcher, player).run();
}
