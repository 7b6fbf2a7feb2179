#include "data/archive_writer.hpp"
#include "sample_game.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rpgplay-sample OUTPUT.rpg\n");
        return 2;
    }
    RPG rpg;
    buildSampleGame(rpg);
    ArchiveWriter archive;
    addGame(archive, rpg, "SAMPLE");
    std::string error;
    if (!archive.writeFile(argv[1], &error)) {
        std::fprintf(stderr, "rpgplay-sample: cannot write %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
