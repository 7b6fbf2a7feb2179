/*
 * Passes the arguments after the program name to runInfo inside cli::guarded, whose result becomes
 * the exit status.
 */
#include "cli/guarded_main.hpp"
#include "info_command.hpp"

#include <iostream>

int main(int argc, char** argv) {
    return cli::guarded("rpgplay-info", [&] {
        std::vector<std::string> arguments(argv + 1, argv + argc);
        return runInfo(arguments, std::cout, std::cerr);
    });
}
