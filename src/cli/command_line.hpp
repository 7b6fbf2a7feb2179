#pragma once

// The command lines of the player and of every tool, parsed the same way: the same usage lines,
// --help and --version, and the same messages for unknown or missing options.

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// The exit status of a command line that cannot be understood.
constexpr int usageError = 2;
// What parse() returns when the program goes on.
constexpr int proceed = -1;

// Adds --version (the project version) and the exit statuses, one "N meaning" a line, to what
// --help shows.
void describe(CLI::App& app, const std::vector<std::string>& exitStatuses);

// "Usage: NAME [OPTIONS] ARGUMENTS..." and a line end.
std::string usageLine(const CLI::App& app);

// Parses the arguments (the program name left out). proceed when the program goes on; 0 after
// --help or --version, printed on `out`; usageError for a wrong command line, explained on
// `err` with the usage line.
int parse(CLI::App& app, const std::vector<std::string>& arguments, std::ostream& out,
          std::ostream& err);
// The same for main's own arguments, on standard output and standard error.
int parse(CLI::App& app, int argc, char** argv);

// A command line read the player's way: the arguments that name one of the app's own options
// (with the value such an option takes) stay options; every other argument is free, in order, a
// name that starts with "-" included. After "--" every argument is free.
struct OwnOptions {
    std::vector<std::string> options;
    std::vector<std::string> free;
};
OwnOptions separateOwnOptions(const CLI::App& app, const std::vector<std::string>& arguments);

// The arguments joined by spaces on one line, each escaped as every program prints outside text.
std::string oneLine(const std::vector<std::string>& arguments);

} // namespace cli
