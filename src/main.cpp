#include "data/game_file.hpp"

#include <cstdio>
#include <string>

#if defined(RPGPLAY_HAVE_UI) && __has_include("ui/play.hpp")
#include "ui/play.hpp"
#define RPGPLAY_PLAYS_IN_WINDOW 1
#endif

int main(int argc, char** argv) {
    // Further arguments are ignored; the default path is taken literally, without expansion.
    const std::string path = argc > 1 ? argv[1] : "~/test.rpg";
    // An archive that cannot be opened, or holds no map, still leaves a game to run (an empty
    // one); the player says why before it starts.
    LoadedGame game = loadGame(path);
    const std::string& problem = game.problem;
    if (!problem.empty()) {
        std::fprintf(stderr, "rpgplay: %s\n", problem.c_str());
    }
#ifdef RPGPLAY_PLAYS_IN_WINDOW
    return playInWindow(game.rpg.get(), path, problem);
#else
    return 0;
#endif
}
