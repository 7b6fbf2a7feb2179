#include "cli/command_line.hpp"

#include <iostream>

#ifndef RPGPLAY_VERSION
#define RPGPLAY_VERSION "unknown"
#endif

namespace cli {

void describe(CLI::App& app, const std::vector<std::string>& exitStatuses) {
    app.set_version_flag("--version", app.get_name() + " " RPGPLAY_VERSION,
                         "Print the version and exit");
    std::string footer = "Exit status:";
    for (const std::string& status : exitStatuses) {
        footer += "\n  " + status;
    }
    app.footer(footer);
}

std::string usageLine(const CLI::App& app) {
    return CLI::Formatter().make_usage(&app, app.get_name());
}

int parse(CLI::App& app, const std::vector<std::string>& arguments, std::ostream& out,
          std::ostream& err) {
    try {
        // CLI11 takes a vector of arguments last one first.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        err << app.get_name() << ": " << error.what() << "\n"
            << usageLine(app) << "Run with --help for more information.\n";
        return usageError;
    }
    return proceed;
}

int parse(CLI::App& app, int argc, char** argv) {
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return parse(app, arguments, std::cout, std::cerr);
}

} // namespace cli
