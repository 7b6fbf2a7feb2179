/*
 * Turns a loaded RPG into overall counts and map summaries.
 */
#pragma once

#include "inspection.hpp"

#include <vector>

class RPG;

DatabaseSummary summarizeDatabase(const RPG& rpg);
std::vector<MapSummary> summarizeMaps(const RPG& rpg);
