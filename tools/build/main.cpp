// rpgplay-build SOURCE_DIR OUTPUT.rpg: compiles a game written as text sources (SOURCE_DIR/game.txt
// and the files it includes) into a game archive.

#include "archive_build.hpp"
#include "cli/command_line.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string sources;
    std::string output;
    CLI::App app{"Compiles a game written as text sources into a game archive.", "rpgplay-build"};
    cli::describe(app, {"0  the archive was written",
                        "1  the sources have mistakes (each given "
                        "as file:line: message)",
                        "2  wrong command line"});
    app.add_option("SOURCE_DIR", sources, "The folder of the sources (its game.txt)")->required();
    app.add_option("OUTPUT.rpg", output, "The archive to write")->required();
    if (int status = cli::parse(app, argc, argv); status != cli::proceed) {
        return status;
    }
    std::string error;
    if (!buildArchive(sources, output, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
