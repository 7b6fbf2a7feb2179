#pragma once

#include "game_build.hpp"
#include "pixel_art.hpp"

#include <filesystem>
#include <string>

// Reads a PNG picture of exactly width x height pixels into master-palette indexes. Every
// colour must be one of the palette's (compared at the palette's 6 bits a component); pixels
// that are mostly transparent become index 0. Mistakes are reported at `place`.
PixelArt readPngArt(const std::filesystem::path& path, const GameBuild& game, int width, int height,
                    const SourcePlace& place);
