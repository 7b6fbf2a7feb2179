// rpgplay-replay ARCHIVE SCRIPT: plays a game from a script on a virtual clock, without a
// window, and checks what the script expects.

#include "cli/command_line.hpp"
#include "cli/guarded_main.hpp"
#include "data/game_file.hpp"
#include "data/rpg.hpp"
#include "io/file_read.hpp"
#include "io/printable.hpp"
#include "replay_run.hpp"
#include "ui/offscreen_context.hpp"
#include "ui/offscreen_window.hpp"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

struct ReplayRequest {
    std::string archive;
    std::string scriptPath;
    bool trace = false;
    std::string shots;
};

// cli::proceed when the command line asks for a replay, else the status to end with.
int readCommandLine(int argc, char** argv, ReplayRequest& request) {
    CLI::App app{"Plays a game archive from a replay script on a virtual clock, without a window, "
                 "and checks the script's expectations.",
                 "rpgplay-replay"};
    cli::describe(app, {"0  every expectation held", "1  an expectation did not hold",
                        "2  wrong command line, unreadable archive, a bad script line, or a shot "
                        "that could not be written"});
    app.add_option("ARCHIVE", request.archive, "The game archive (.rpg)")->required();
    app.add_option("SCRIPT", request.scriptPath, "The replay script")->required();
    app.add_flag("--trace", request.trace,
                 "Print one line per tick with the state a script can expect");
    app.add_option("--shots", request.shots,
                   "Write each shot NAME as DIR/NAME.png (without it, shots are "
                   "skipped)");
    return cli::parse(app, argc, argv);
}

void sayAtLine(const std::string& scriptPath, int line, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", printable(scriptPath).c_str(), line, why.c_str());
}

// The script's commands; false, having said why, when it cannot be read or has a bad line. A
// script that cannot be read whole is a broken run, never zero commands that all held.
bool readCommands(const std::string& scriptPath, std::vector<ScriptCommand>& commands) {
    std::string scriptText;
    std::string readError;
    if (!readWholeFile(scriptPath, {scriptFileLimit}, scriptText, readError)) {
        std::fprintf(stderr, "rpgplay-replay: cannot read %s: %s\n", printable(scriptPath).c_str(),
                     readError.c_str());
        return false;
    }
    std::istringstream in(scriptText);
    ScriptError bad;
    if (!readScript(in, commands, bad)) {
        sayAtLine(scriptPath, bad.line, bad.message);
        return false;
    }
    return true;
}

// The game, with the maps and tags the script names found in it before anything is played;
// null, having said why, when the archive cannot be opened or lacks one of them.
std::unique_ptr<RPG> openGame(const ReplayRequest& request, std::vector<ScriptCommand>& commands) {
    LoadedGame game = loadGame(request.archive);
    if (!game.openError.empty()) {
        std::fprintf(stderr, "rpgplay-replay: cannot open %s: %s\n",
                     printable(request.archive).c_str(), game.openError.c_str());
        return nullptr;
    }
    ScriptError bad;
    if (!resolveNames(commands, *game.rpg, bad)) {
        sayAtLine(request.scriptPath, bad.line, bad.message);
        return nullptr;
    }
    return std::move(game.rpg);
}

int play(const ReplayRequest& request, RPG& rpg, const std::vector<ScriptCommand>& commands) {
    // Pictures are drawn only when shots are kept: without them the game plays the same.
    std::unique_ptr<OffscreenContext> context;
    if (!request.shots.empty()) {
        context = std::make_unique<OffscreenContext>();
        std::string why;
        if (!context->open(640, 400, &why)) {
            std::fprintf(stderr, "rpgplay-replay: cannot draw offscreen: %s\n", why.c_str());
            return REPLAY_BROKEN;
        }
    }
    OffscreenWindow window(&rpg, context.get());
    ReplayOptions options;
    options.trace = request.trace ? &std::cout : nullptr;
    options.shotsDirectory = request.shots;
    int line = 0;
    std::string failure;
    ReplayStatus status = runScript(window, commands, options, line, failure);
    std::cout.flush();
    if (status != REPLAY_PASSED) {
        sayAtLine(request.scriptPath, line, failure);
    }
    return status;
}

int replay(int argc, char** argv) {
    ReplayRequest request;
    if (int status = readCommandLine(argc, argv, request); status != cli::proceed) {
        return status;
    }
    std::vector<ScriptCommand> commands;
    if (!readCommands(request.scriptPath, commands)) {
        return REPLAY_BROKEN;
    }
    std::unique_ptr<RPG> rpg = openGame(request, commands);
    if (!rpg) {
        return REPLAY_BROKEN;
    }
    return play(request, *rpg, commands);
}

} // namespace

int main(int argc, char** argv) {
    return cli::guarded("rpgplay-replay", [&] { return replay(argc, argv); });
}
