// rpgplay-build [--strict] [--watch [--play]] SOURCE_DIR OUTPUT.rpg: compiles a game written
// as text sources (SOURCE_DIR/game.txt and the files it includes) into a game archive; with
// --watch again after every change of the sources.

#include "archive_build.hpp"
#include "cli/command_line.hpp"
#include "cli/guarded_main.hpp"
#include "io/printable.hpp"
#include "watch_mode.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Messages name files and quote words of the sources: each line escaped, so that no byte of
// them reaches the terminal as a control sequence.
void printMessages(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::fprintf(stderr, "%s\n",
                     printable(std::string_view(text).substr(start, end - start)).c_str());
        start = end + 1;
    }
}

// The path of the running program, for finding the player beside it.
std::string ownPath(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(argv0 ? argv0 : "") : self.string();
}

int build(int argc, char** argv) {
    BuildOptions options;
    std::string sources;
    std::string output;
    WatchRequest watch;
    bool watching = false;
    CLI::App app{"Compiles a game written as text sources into a game archive.", "rpgplay-build"};
    cli::describe(app, {"0  the archive was written (with --watch: stopped by Ctrl+C, or the "
                        "player was closed)",
                        "1  the sources have mistakes (each given "
                        "as file:line: message); with --watch: the sources folder was gone "
                        "for a minute, or the player failed",
                        "2  wrong command line, or the player cannot be started"});
    app.add_flag("--strict", options.strict,
                 "Warnings (what builds but would play wrong) fail "
                 "the build");
    auto* watchFlag = app.add_flag("--watch", watching,
                                   "Build, then build again after every change of the sources, "
                                   "until Ctrl+C; a build with mistakes keeps the last archive");
    app.add_flag("--play", watch.play,
                 "With --watch: also play the archive (rpgplay --watch), ending with it")
        ->needs(watchFlag);
    app.add_option("SOURCE_DIR", sources, "The folder of the sources (its game.txt)")->required();
    app.add_option("OUTPUT.rpg", output, "The archive to write")->required();
    if (int status = cli::parse(app, argc, argv); status != cli::proceed) {
        return status;
    }
    auto buildOnce = [&] {
        std::string error;
        std::vector<std::string> warnings;
        bool built = buildArchive(sources, output, options, &error, &warnings);
        for (const std::string& warning : warnings) {
            printMessages(warning);
        }
        if (!built) {
            printMessages(error);
            return buildErrorCount(error);
        }
        return 0;
    };
    if (watching) {
        watch.sources = sources;
        watch.output = output;
        watch.buildTool = ownPath(argc > 0 ? argv[0] : nullptr);
        return watchSources(watch, buildOnce);
    }
    return buildOnce() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return cli::guarded("rpgplay-build", [&] { return build(argc, argv); });
}
