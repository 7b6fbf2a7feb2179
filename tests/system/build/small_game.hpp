#pragma once

#include "tool_run.hpp"

#include <map>
#include <string>

// A small game in three files: game.txt with every definition, and the maps field.txt and
// hut.txt (a map block runs to the end of its file), joined by a door both ways. It builds with
// no warning; tests change a part of it to make one mistake.
using SourceFiles = std::map<std::string, std::string>;
SourceFiles smallGame();

// `count` copies of `row`, one a line.
std::string rows(int count, const std::string& row);

// Replaces the first `original` found in any file by `replacement`; returns the file's name.
std::string replaceInSources(SourceFiles& files, const std::string& original,
                             const std::string& replacement);
void writeSources(const ScratchFolder& folder, const SourceFiles& files);
// Builds the sources and loads the archive into `rpg`; false (with the errors) when the build
// fails.
bool buildAndLoad(const SourceFiles& files, RPG& rpg, std::string* errors);

// The number of the first line of `text` that contains `needle`.
int lineOf(const std::string& text, const std::string& needle);

// "what it is" as a test name: what_it_is.
std::string caseName(const std::string& what);
