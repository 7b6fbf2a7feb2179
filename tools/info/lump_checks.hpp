#pragma once

#include "data/load_report.hpp"
#include "inspection.hpp"

#include <span>
#include <string>
#include <vector>

// "lump "NAME" at offset N": how problems name the lump they are about.
std::string lumpPlace(const LumpReport& lump);

// Problems of the archive's structure: lumps cut short by the end of the file, record lumps that
// are not a whole number of records, layer lumps too small for the layers they declare, and
// lumps that fill data an earlier lump filled already. `mapRecordSizes[i]` is the map header
// record size in force when lump i was read; `file` is the whole archive.
std::vector<Problem> checkLumps(const std::vector<LumpReport>& lumps,
                                const std::vector<int>& mapRecordSizes,
                                std::span<const unsigned char> file);
