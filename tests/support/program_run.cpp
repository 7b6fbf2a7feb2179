/*
 * Runs a program through the shell and brings back its exit code and both outputs. The command is
 * put together from quoted words, with the outputs sent to files in a temporary folder that are
 * read before the folder goes at return.
 */
#include "support/program_run.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) {
        // A single quote cannot stand inside single quotes, so it closes the string, adds an
        // escaped quote and opens a new one.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ProgramRun runProgram(const std::string& program,
                      const std::initializer_list<std::string>& arguments) {
    return runProgram(program, std::vector<std::string>(arguments));
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    TempFolder outputs("run");
    std::string command = quoted(program);
    for (const std::string& argument : arguments) {
        command += " " + quoted(argument);
    }
    command +=
        " > " + quoted((outputs / "out").string()) + " 2> " + quoted((outputs / "err").string());
    int status = std::system(command.c_str());
    ProgramRun run;
    // std::system gives a wait status that has to be unpacked; an end by signal yields -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = slurp(outputs / "out");
    run.err = slurp(outputs / "err");
    return run;
}

TempFolder::TempFolder(const std::string& name) {
    static int made = 0;
    // The process id separates concurrent processes, the counter separates folders within one.
    folder = std::filesystem::temp_directory_path() /
             ("rpgplay-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

TempFolder::~TempFolder() {
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << text;
    return (folder / name).string();
}

std::string fileContents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
