// rpgplay-build [--strict] SOURCE_DIR OUTPUT.rpg: compiles a game written as text sources
// (SOURCE_DIR/game.txt and the files it includes) into a game archive.

#include "archive_build.hpp"
#include "cli/command_line.hpp"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    BuildOptions options;
    std::string sources;
    std::string output;
    CLI::App app{"Compiles a game written as text sources into a game archive.", "rpgplay-build"};
    cli::describe(app, {"0  the archive was written",
                        "1  the sources have mistakes (each given "
                        "as file:line: message)",
                        "2  wrong command line"});
    app.add_flag("--strict", options.strict,
                 "Warnings (what builds but would play wrong) fail "
                 "the build");
    app.add_option("SOURCE_DIR", sources, "The folder of the sources (its game.txt)")->required();
    app.add_option("OUTPUT.rpg", output, "The archive to write")->required();
    if (int status = cli::parse(app, argc, argv); status != cli::proceed) {
        return status;
    }
    std::string error;
    std::vector<std::string> warnings;
    bool built = buildArchive(sources, output, options, &error, &warnings);
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "%s\n", warning.c_str());
    }
    if (!built) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
