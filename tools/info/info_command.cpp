/*
 * Runs the rpgplay-info command from its arguments to its exit status. It parses the options,
 * opens the archive, gathers the findings into one Inspection and prints that as JSON or text.
 * Problems, and under --strict warnings other than one-way doors, then decide the status.
 */
#include "info_command.hpp"

#include "cli/command_line.hpp"

#include "data/game_file.hpp"
#include "inspect_archive.hpp"
#include "io/printable.hpp"
#include "json_report.hpp"
#include "text_report.hpp"

#include <cstdio>

int runInfo(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    bool json = false;
    bool strict = false;
    // Parsing writes into paths[0], so the element must exist beforehand and the vector must not
    // be resized until then.
    std::vector<std::string> paths(1);
    CLI::App app{"Lists the lumps of a game archive, summarises what it holds and reports its "
                 "problems.",
                 "rpgplay-info"};
    cli::describe(app, {"0  no problems", "1  problems found (or, with --strict, warnings)",
                        "2  cannot open"});
    app.add_flag("--json", json, "The report as JSON");
    app.add_flag("--strict", strict,
                 "Warnings (what loads but plays wrong) count as problems for the exit status, "
                 "except a door with no door back, which may be meant");
    app.add_option("ARCHIVE", paths[0], "The game archive (.rpg)")->required();
    // Any status but proceed ends the run: a usage error shares 2 with an archive that cannot be
    // opened, and the rest give 0.
    if (int status = cli::parse(app, arguments, out, err); status != cli::proceed) {
        return status == cli::usageError ? INFO_CANNOT_OPEN : INFO_CLEAN;
    }

    ArchiveFile file = openArchive(paths[0]);
    if (!file.opened()) {
        err << "rpgplay-info: cannot open " << printable(paths[0]) << ": " << file.error << "\n";
        return INFO_CANNOT_OPEN;
    }
    Inspection inspection = inspectArchive(file.lump, paths[0]);
    // Closing can come before the writing, as both writers are given only the inspection.
    file.lump.close();

    if (json) {
        writeJsonReport(out, inspection);
    } else {
        writeTextReport(out, inspection);
    }
    bool warned = false;
    for (const Problem& warning : inspection.warnings) {
        warned = warned || warning.kind != "door-one-way";
    }
    return inspection.problems.empty() && !(strict && warned) ? INFO_CLEAN : INFO_PROBLEMS;
}
