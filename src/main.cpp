#include "cli/command_line.hpp"
#include "cli/guarded_main.hpp"
#include "data/game_file.hpp"
#include "io/file_stamp.hpp"
#include "io/printable.hpp"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#if defined(RPGPLAY_HAVE_UI) && __has_include("ui/play.hpp")
#include "ui/glut_watched_play.hpp"
#include "ui/play.hpp"
#define RPGPLAY_PLAYS_IN_WINDOW 1
#endif

namespace {

int runPlayer(int argc, char** argv) {
    // The default path is taken literally, without expansion.
    std::string path = "~/test.rpg";
    std::string record;
    bool watch = false;
    CLI::App app{"Plays a role-playing game stored in a game archive, in a 640 x 400 window.",
                 "rpgplay"};
    cli::describe(app, {"0  the window was closed", "2  wrong command line, or the script to "
                                                    "record cannot be written"});
    app.add_option("ARCHIVE", path,
                   "The game archive (.rpg); ~/test.rpg, taken literally, "
                   "when not given");
    app.add_option("--record", record,
                   "Record the session as a replay script (for "
                   "rpgplay-replay) in SCRIPT")
        ->option_text("SCRIPT");
    app.add_flag("--watch", watch,
                 "Follow the archive: each time it is replaced (rpgplay-build --watch), play "
                 "the new one from the same place")
        ->excludes("--record");
    std::vector<std::string> ignored;
    app.add_option("IGNORED", ignored, "Further arguments, ignored");
    // The first argument that is not one of the player's options is the archive, whatever it
    // starts with; further arguments (launchers add their own) are ignored, named on one line.
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    cli::OwnOptions split = cli::separateOwnOptions(app, arguments);
    if (!split.free.empty()) {
        split.options.insert(split.options.end(), {"--", split.free.front()});
    }
    if (int status = cli::parse(app, split.options, std::cout, std::cerr); status != cli::proceed) {
        return status;
    }
    if (split.free.size() > 1) {
        std::vector<std::string> further(split.free.begin() + 1, split.free.end());
        std::fprintf(stderr, "rpgplay: ignoring further arguments: %s\n",
                     cli::oneLine(further).c_str());
    }
    // An archive that cannot be opened, or holds no map, still leaves a game to run (an empty
    // one); the player says why before it starts.
    // Stamped before it is read, so that a file replaced meanwhile is read again.
    [[maybe_unused]] const FileStamp loadedFrom = watch ? stampOf(path) : FileStamp{};
    LoadedGame game = loadGame(path);
    const std::string& problem = game.problem;
    if (!problem.empty()) {
        std::fprintf(stderr, "rpgplay: %s\n", printable(problem).c_str());
    }
#ifdef RPGPLAY_PLAYS_IN_WINDOW
    if (watch) {
        return playWatched(std::move(game.rpg), path, problem, loadedFrom);
    }
    return playInWindow(game.rpg.get(), path, problem, record);
#else
    return 0;
#endif
}

} // namespace

int main(int argc, char** argv) {
    return cli::guarded("rpgplay", [&] { return runPlayer(argc, argv); });
}
