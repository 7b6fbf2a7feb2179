// rpgplay-build [--strict] SOURCE_DIR OUTPUT.rpg: compiles a game written as text sources
// (SOURCE_DIR/game.txt and the files it includes) into a game archive.

#include "archive_build.hpp"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    BuildOptions options;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--strict") {
            options.strict = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            paths.clear();
            break;
        } else {
            paths.push_back(argument);
        }
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: rpgplay-build [--strict] SOURCE_DIR OUTPUT.rpg\n");
        return 2;
    }
    std::string error;
    std::vector<std::string> warnings;
    bool built = buildArchive(paths[0], paths[1], options, &error, &warnings);
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "%s\n", warning.c_str());
    }
    if (!built) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
