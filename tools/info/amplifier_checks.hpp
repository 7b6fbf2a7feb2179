#pragma once

#include "data/load_report.hpp"
#include "inspection.hpp"

#include <cstdint>
#include <span>
#include <vector>

// Lumps that ask for far more than their bytes hold: a map number far beyond every other map of
// the archive (the numbers between are empty maps), a layer whose declared size is more than the
// whole file could back, and records reading past their lump that the loader's allowance for it
// left out. The loader bounds what such lumps build; these problems tell the author that the
// lump is not what it claims to be.
std::vector<Problem> checkAmplifiers(const std::vector<LumpReport>& lumps,
                                     std::span<const unsigned char> file);
