// rpgplay-build SOURCE_DIR OUTPUT.rpg: compiles a game written as text sources (SOURCE_DIR/game.txt
// and the files it includes) into a game archive.

#include "archive_build.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rpgplay-build SOURCE_DIR OUTPUT.rpg\n");
        return 2;
    }
    std::string error;
    if (!buildArchive(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
