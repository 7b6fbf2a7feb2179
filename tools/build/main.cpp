// rpgplay-build [--strict] SOURCE_DIR OUTPUT.rpg: compiles a game written as text sources
// (SOURCE_DIR/game.txt and the files it includes) into a game archive.

#include "archive_build.hpp"
#include "cli/command_line.hpp"
#include "cli/guarded_main.hpp"
#include "io/printable.hpp"

#include <algorithm>
#include <cstdio>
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

int build(int argc, char** argv) {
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
        printMessages(warning);
    }
    if (!built) {
        printMessages(error);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return cli::guarded("rpgplay-build", [&] { return build(argc, argv); });
}
