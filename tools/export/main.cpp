// rpgplay-export ARCHIVE SOURCE_DIR [--force]: writes a game archive back as the sources that
// rpgplay-build compiles (SOURCE_DIR/game.txt and the files it includes).

#include "export_game.hpp"

int main(int argc, char** argv) {
    return runExport(argc, argv);
}
