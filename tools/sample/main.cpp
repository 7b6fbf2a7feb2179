/*
 * Builds the generated game in memory, packs it into an archive under the name SAMPLE and writes
 * that to the path given on the command line. The exit status tells the outcome: 0 when the file
 * was written, 1 when writing failed.
 */
#include "cli/command_line.hpp"
#include "cli/guarded_main.hpp"
#include "data/archive_writer.hpp"
#include "io/printable.hpp"
#include "sample_game.hpp"

#include <cstdio>
#include <string>

namespace {

int writeSample(int argc, char** argv) {
    std::string output;
    CLI::App app{"Writes a small generated sample game as a game archive.", "rpgplay-sample"};
    cli::describe(
        app, {"0  the archive was written", "1  it could not be written", "2  wrong command line"});
    app.add_option("OUTPUT.rpg", output, "The archive to write")->required();
    // Any status other than cli::proceed is already the exit status, so nothing is built or
    // written then.
    if (int status = cli::parse(app, argc, argv); status != cli::proceed) {
        return status;
    }
    RPG rpg;
    buildSampleGame(rpg);
    ArchiveWriter archive;
    addGame(archive, rpg, "SAMPLE");
    std::string error;
    if (!archive.writeFile(output, &error)) {
        std::fprintf(stderr, "rpgplay-sample: cannot write %s: %s\n", printable(output).c_str(),
                     error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return cli::guarded("rpgplay-sample", [&] { return writeSample(argc, argv); });
}
