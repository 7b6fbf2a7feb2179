#pragma once

#include "data/load_report.hpp"
#include "inspection.hpp"

#include <span>
#include <vector>

// Tilemap lumps whose drawn layers (1, over the ground, and 2, in front of the party) the loader
// reads, wholly or in part, from the bytes after the lump. The loader counts the layers from the
// lump's size including its 7-byte header, so a map of 7 tiles or fewer, or a lump with a part
// layer at its end, gets more layers than the lump holds. `file` is the whole archive.
std::vector<Problem> checkTilemapLayers(const std::vector<LumpReport>& lumps,
                                        std::span<const unsigned char> file);
