#pragma once

#include <ostream>
#include <string>
#include <vector>

// Exit statuses of rpgplay-info.
enum InfoStatus {
    INFO_CLEAN = 0,       // no problem found
    INFO_PROBLEMS = 1,    // problems found
    INFO_CANNOT_OPEN = 2, // the archive could not be read, or the command line is wrong
};

// rpgplay-info [--json] ARCHIVE: the report on `out`, reasons for failing on `err`.
int runInfo(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
