#include "info_command.hpp"

#include "inspect_archive.hpp"
#include "io/lump.hpp"
#include "json_report.hpp"
#include "text_report.hpp"

#include <cstdio>
#include <filesystem>

namespace {

const char* const usage = "usage: rpgplay-info [--json] ARCHIVE\n"
                          "Lists the lumps of a game archive, summarises what it holds and "
                          "reports its problems.\n"
                          "Exit status: 0 no problems, 1 problems found, 2 cannot open.\n";

} // namespace

int runInfo(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::vector<std::string> paths;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument == "--json") {
            json = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            out << usage;
            return INFO_CLEAN;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            err << "rpgplay-info: unknown option " << argument << "\n" << usage;
            return INFO_CANNOT_OPEN;
        } else {
            paths.push_back(argument);
        }
    }
    if (paths.size() != 1) {
        err << usage;
        return INFO_CANNOT_OPEN;
    }

    // A directory opens as a file on some systems and then has no sensible size.
    std::error_code ignored;
    if (std::filesystem::is_directory(paths[0], ignored)) {
        err << "rpgplay-info: cannot open " << paths[0] << ": Is a directory\n";
        return INFO_CANNOT_OPEN;
    }
    Lump lump(paths[0]);
    lump.read();
    if (!lump.isOpen()) {
        err << "rpgplay-info: cannot open " << paths[0] << ": " << lump.openError() << "\n";
        return INFO_CANNOT_OPEN;
    }
    Inspection inspection;
    inspection = inspectArchive(lump, paths[0]);
    lump.close();

    if (json) {
        writeJsonReport(out, inspection);
    } else {
        writeTextReport(out, inspection);
    }
    return inspection.problems.empty() ? INFO_CLEAN : INFO_PROBLEMS;
}
