// rpgplay-export ARCHIVE SOURCE_DIR [--force | --force-any]: writes a game archive back as the
// sources that rpgplay-build compiles (SOURCE_DIR/game.txt and the files it includes).

#include "cli/guarded_main.hpp"
#include "export_game.hpp"

int main(int argc, char** argv) {
    return cli::guarded("rpgplay-export", [&] { return runExport(argc, argv); });
}
