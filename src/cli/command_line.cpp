/*
 * Wraps CLI11 so that programs share one form of help, version and error output. A caller sets up
 * its app, adds the version flag and exit statuses with describe, then calls parse and ends with
 * the returned status unless it is proceed. Separately, a raw argument list can be split into the
 * app's own options and free arguments, using only the option names the app has registered by
 * then.
 */
#include "cli/command_line.hpp"

#include "io/printable.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>

#ifndef RPGPLAY_VERSION
// Has to be a string literal: describe joins it to the literal before it at compile time.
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

// Uses a fresh default formatter, so a formatter set on the app does not change this line.
std::string usageLine(const CLI::App& app) {
    return CLI::Formatter().make_usage(&app, app.get_name());
}

// CLI11 reports help and version requests by throwing types derived from ParseError, so their
// handlers must come before the general one or they would count as usage errors.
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
    // With argc at 0 both ends are argv itself, which gives an empty list instead of a range that
    // starts past its end.
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return parse(app, arguments, std::cout, std::cerr);
}

namespace {

// The app's option that `argument` names ("--name", "--name=value" or "-n"), or null.
const CLI::Option* ownOption(const CLI::App& app, const std::string& argument, bool& valueGiven) {
    valueGiven = false;
    // A lone "-" is too short to name an option, so it ends up among the free arguments.
    if (argument.size() < 2 || argument[0] != '-' || argument == "--") {
        return nullptr;
    }
    const bool isLong = argument[1] == '-';
    std::string name = argument.substr(isLong ? 2 : 1);
    if (isLong) {
        // Only long names are cut at '=': "--size=3" looks up "size" with its value given, while
        // "-n3" looks up "n3" as a whole.
        if (auto equals = name.find('='); equals != std::string::npos) {
            name.resize(equals);
            valueGiven = true;
        }
    }
    for (const CLI::Option* option : app.get_options()) {
        const auto& names = isLong ? option->get_lnames() : option->get_snames();
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            return option;
        }
    }
    return nullptr;
}

} // namespace

OwnOptions separateOwnOptions(const CLI::App& app, const std::vector<std::string>& arguments) {
    OwnOptions split;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            split.free.insert(split.free.end(), arguments.begin() + static_cast<long>(i) + 1,
                              arguments.end());
            break;
        }
        bool valueGiven = false;
        const CLI::Option* option = ownOption(app, argument, valueGiven);
        if (!option) {
            split.free.push_back(argument);
            continue;
        }
        split.options.push_back(argument);
        // An option that takes a value takes the next argument, whatever it looks like.
        // A flag takes none (CLI11 leaves a flag's type size at one; what it expects is zero).
        if (!valueGiven && option->get_type_size_min() > 0 && option->get_expected_min() > 0 &&
            i + 1 < arguments.size()) {
            // Advancing i here keeps the loop from classifying the value again as an argument of
            // its own.
            split.options.push_back(arguments[++i]);
        }
    }
    return split;
}

std::string oneLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        line += (line.empty() ? "" : " ") + printable(argument);
    }
    return line;
}

} // namespace cli
