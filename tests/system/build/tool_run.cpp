/*
 * Runs the build tool through the shell, gathering its exit status and standard error, and loads
 * archives while catching what the loader prints.
 */
#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

} // namespace

ToolRun runBuildTool(const std::filesystem::path& sources, const std::filesystem::path& output,
                     const std::string& options) {
    std::filesystem::path errorFile = output.string() + ".stderr";
    std::string command = quoted(RPGPLAY_BUILD_TOOL) + " " + options + " " + quoted(sources) + " " +
                          quoted(output) + " 2> " + quoted(errorFile);
    int status = std::system(command.c_str());
    ToolRun run;
    // -1 stands for a command that did not exit normally, so it never equals a real status.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errorFile);
    std::ostringstream text;
    // An empty file makes this insertion set the stream's fail bit; str() still gives the empty
    // string.
    text << in.rdbuf();
    run.errors = text.str();
    std::filesystem::remove(errorFile);
    return run;
}

void loadArchive(const std::filesystem::path& archive, RPG& rpg, std::string* unknown) {
    Lump lump(archive.string());
    lump.read();
    // GoogleTest allows one capture of standard output at a time, so it spans just the load.
    testing::internal::CaptureStdout();
    lump >> rpg;
    *unknown = testing::internal::GetCapturedStdout();
    lump.close();
}
