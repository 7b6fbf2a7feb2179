// rpgplay-replay ARCHIVE SCRIPT: plays a game from a script on a virtual clock, without a
// window, and checks what the script expects.

#include "cli/command_line.hpp"
#include "cli/guarded_main.hpp"
#include "data/rpg.hpp"
#include "io/file_read.hpp"
#include "io/lump.hpp"
#include "io/printable.hpp"
#include "replay_run.hpp"
#include "ui/offscreen_context.hpp"
#include "ui/offscreen_window.hpp"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

int replay(int argc, char** argv) {
    std::string archive;
    std::string scriptPath;
    bool trace = false;
    std::string shots;
    CLI::App app{"Plays a game archive from a replay script on a virtual clock, without a window, "
                 "and checks the script's expectations.",
                 "rpgplay-replay"};
    cli::describe(app, {"0  every expectation held", "1  an expectation did not hold",
                        "2  wrong command line, unreadable archive, a bad script line, or a shot "
                        "that could not be written"});
    app.add_option("ARCHIVE", archive, "The game archive (.rpg)")->required();
    app.add_option("SCRIPT", scriptPath, "The replay script")->required();
    app.add_flag("--trace", trace, "Print one line per tick with the state a script can expect");
    app.add_option("--shots", shots,
                   "Write each shot NAME as DIR/NAME.png (without it, shots are "
                   "skipped)");
    if (int status = cli::parse(app, argc, argv); status != cli::proceed) {
        return status;
    }

    // A script that cannot be read whole is a broken run, never zero commands that all held.
    std::string scriptText;
    std::string readError;
    if (!readWholeFile(scriptPath, {scriptFileLimit}, scriptText, readError)) {
        std::fprintf(stderr, "rpgplay-replay: cannot read %s: %s\n", printable(scriptPath).c_str(),
                     readError.c_str());
        return REPLAY_BROKEN;
    }
    std::istringstream in(scriptText);
    std::vector<ScriptCommand> commands;
    ScriptError bad;
    if (!readScript(in, commands, bad)) {
        std::fprintf(stderr, "%s:%d: %s\n", printable(scriptPath).c_str(), bad.line,
                     bad.message.c_str());
        return REPLAY_BROKEN;
    }

    Lump lump(archive);
    auto rpg = std::make_unique<RPG>();
    lump.read();
    if (!lump.isOpen()) {
        std::fprintf(stderr, "rpgplay-replay: cannot open %s: %s\n", printable(archive).c_str(),
                     lump.openError().c_str());
        return REPLAY_BROKEN;
    }
    lump >> *rpg;
    lump.close();
    // The maps and tags the script names must be the game's, before anything is played.
    if (!resolveNames(commands, *rpg, bad)) {
        std::fprintf(stderr, "%s:%d: %s\n", scriptPath.c_str(), bad.line, bad.message.c_str());
        return REPLAY_BROKEN;
    }

    // Pictures are drawn only when shots are kept: without them the game plays the same.
    std::unique_ptr<OffscreenContext> context;
    if (!shots.empty()) {
        context = std::make_unique<OffscreenContext>();
        std::string why;
        if (!context->open(640, 400, &why)) {
            std::fprintf(stderr, "rpgplay-replay: cannot draw offscreen: %s\n", why.c_str());
            return REPLAY_BROKEN;
        }
    }
    OffscreenWindow window(rpg.get(), context.get());
    ReplayOptions options;
    options.trace = trace ? &std::cout : nullptr;
    options.shotsDirectory = shots;
    int line = 0;
    std::string failure;
    ReplayStatus status = runScript(window, commands, options, line, failure);
    std::cout.flush();
    if (status != REPLAY_PASSED) {
        std::fprintf(stderr, "%s:%d: %s\n", printable(scriptPath).c_str(), line, failure.c_str());
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    return cli::guarded("rpgplay-replay", [&] { return replay(argc, argv); });
}
