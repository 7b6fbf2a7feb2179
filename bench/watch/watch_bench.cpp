// watch_bench [EDITS]: the time from saving a source file of the demo to the first frame the
// watching player draws from the rebuilt archive, for `rpgplay-build --watch --play` as an
// author runs it. Each edit (a tile of the map on show, a text box line, a palette colour, in
// turn) is saved as editors save, a new file renamed over the old, and timed until the player
// says it has drawn the new archive. Prints the median and the worst of the whole and of its
// parts: the build (its own figure), the load and the first frame (the player's figures) and
// the rest (the pause that ends a burst, the player's look at the file, the pipes).

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The lines of the watch and of its player, as they arrive.
class Lines {
  public:
    explicit Lines(int fd) : fd(fd) {}
    // The next line that matches, within `milliseconds`; false when none came.
    bool next(const std::regex& pattern, std::smatch& found, int milliseconds) {
        const auto start = Clock::now();
        for (;;) {
            std::size_t end;
            while ((end = buffer.find('\n')) != std::string::npos) {
                line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                if (std::regex_search(line, found, pattern)) {
                    return true;
                }
            }
            const int left = milliseconds - static_cast<int>(since(start));
            if (left <= 0) {
                return false;
            }
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, left) <= 0) {
                continue;
            }
            char bytes[4096];
            ssize_t got = ::read(fd, bytes, sizeof bytes);
            if (got <= 0) {
                return false;
            }
            buffer.append(bytes, static_cast<std::size_t>(got));
        }
    }
    std::string line;

  private:
    int fd;
    std::string buffer;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Saved as most editors save: a new file, renamed over the old one.
void save(const fs::path& path, const std::string& text) {
    const fs::path draft = path.string() + ".new~";
    std::ofstream(draft, std::ios::binary) << text;
    fs::rename(draft, path);
}

// Changes one character of the first line that starts with `start` (`column` from its start,
// or from its end when negative) to `a`, or to `b` when it is `a`.
std::string toggled(std::string text, const std::string& start, int column, char a, char b) {
    std::size_t at = text.find("\n" + start);
    if (at == std::string::npos) {
        std::fprintf(stderr, "watch_bench: no line starting with '%s'\n", start.c_str());
        std::exit(1);
    }
    at += 1;
    std::size_t end = text.find('\n', at);
    std::size_t position = column >= 0 ? at + static_cast<std::size_t>(column)
                                       : end - static_cast<std::size_t>(-column);
    text[position] = text[position] == a ? b : a;
    return text;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char** argv) {
    const int edits = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "watch_bench: needs a display (make run_watch_bench starts Xvfb)\n");
        return 2;
    }
    const fs::path work =
        fs::temp_directory_path() / ("rpgplay-watch-bench-" + std::to_string(::getpid()));
    const fs::path sources = work / "src";
    const fs::path archive = work / "demo.rpg";
    fs::create_directories(work);
    fs::copy(RPGPLAY_DEMO_SOURCE, sources, fs::copy_options::recursive);

    int ends[2];
    if (::pipe(ends) != 0) {
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    std::string tool = RPGPLAY_BUILD_TOOL, watch = "--watch", play = "--play";
    std::string sourcesText = sources.string(), archiveText = archive.string();
    char* arguments[] = {tool.data(),        watch.data(),       play.data(),
                         sourcesText.data(), archiveText.data(), nullptr};
    pid_t watcher = -1;
    if (::posix_spawn(&watcher, tool.c_str(), &actions, nullptr, arguments, environ) != 0) {
        std::fprintf(stderr, "watch_bench: cannot start %s\n", tool.c_str());
        return 2;
    }
    ::close(ends[1]);
    Lines lines(ends[0]);
    std::smatch found;
    const std::regex built(R"(^built .* in (\d+) ms$)");
    const std::regex reloaded(R"(^rpgplay: reloaded .* in (\d+) ms, drawn in (\d+) ms)");
    if (!lines.next(built, found, 10000)) {
        std::fprintf(stderr, "watch_bench: the first build did not finish\n");
        return 1;
    }
    // The player's window, then from its title to the map the party stands on.
    ::usleep(1500 * 1000);
    if (std::system("xdotool search --sync --onlyvisible --name '^GUI Test$' windowfocus --sync "
                    "key Return >/dev/null 2>&1") != 0) {
        std::fprintf(stderr, "watch_bench: cannot reach the player's window (xdotool)\n");
    }
    ::usleep(500 * 1000);

    struct Edit {
        const char* what;
        fs::path file;
        std::function<std::string(const std::string&)> change;
    };
    const Edit kinds[] = {
        // A grass cell beside the start tile (10, 10) of Brookhollow: ',' and ';' are both grass.
        {"tile", sources / "maps/brookhollow.txt",
         [](const std::string& text) {
             const std::size_t ground = text.find("\nground\n");
             std::string rest = text.substr(ground + 8);
             std::size_t row = 0;
             for (int i = 0; i < 10; ++i) {
                 row = rest.find('\n', row) + 1;
             }
             const std::size_t cell = rest.find_first_not_of(' ', row) + 9;
             rest[cell] = rest[cell] == ',' ? ';' : ',';
             return text.substr(0, ground + 8) + rest;
         }},
        {"text box", sources / "text.txt",
         [](const std::string& text) { return toggled(text, "| East:", -1, '.', '!'); }},
        {"palette", sources / "palette.txt",
         [](const std::string& text) { return toggled(text, "color  15", -1, '3', '2'); }},
    };
    std::vector<double> total, build, load, draw, rest;
    for (int i = 0; i < edits; ++i) {
        const Edit& edit = kinds[i % 3];
        const std::string changed = edit.change(readText(edit.file));
        const auto start = Clock::now();
        save(edit.file, changed);
        if (!lines.next(built, found, 5000)) {
            std::fprintf(stderr, "watch_bench: edit %d (%s): no build (%s)\n", i, edit.what,
                         lines.line.c_str());
            return 1;
        }
        const double buildTime = std::stod(found[1]);
        if (!lines.next(reloaded, found, 5000)) {
            std::fprintf(stderr, "watch_bench: edit %d (%s): no reload\n", i, edit.what);
            return 1;
        }
        const double whole = since(start);
        total.push_back(whole);
        build.push_back(buildTime);
        load.push_back(std::stod(found[1]));
        draw.push_back(std::stod(found[2]));
        rest.push_back(whole - build.back() - load.back() - draw.back());
        std::printf("edit %2d %-8s %6.1f ms (build %3.0f, load %3.0f, draw %3.0f)\n", i, edit.what,
                    whole, build.back(), load.back(), draw.back());
        // Apart from the next edit, so each is its own burst.
        ::usleep(300 * 1000);
    }
    std::printf("\n%d edits, from the save to the first frame of the new archive:\n", edits);
    std::printf("  whole      median %6.1f ms, worst %6.1f ms (goal 150 / 400)\n", median(total),
                worst(total));
    std::printf("  build      median %6.1f ms, worst %6.1f ms\n", median(build), worst(build));
    std::printf("  load       median %6.1f ms, worst %6.1f ms\n", median(load), worst(load));
    std::printf("  draw       median %6.1f ms, worst %6.1f ms\n", median(draw), worst(draw));
    std::printf("  the rest   median %6.1f ms, worst %6.1f ms (burst pause, look, pipes)\n",
                median(rest), worst(rest));
    ::kill(watcher, SIGINT);
    ::waitpid(watcher, nullptr, 0);
    fs::remove_all(work);
    return 0;
}
