#pragma once

#include "game_build.hpp"
#include "source_text.hpp"

#include <filesystem>
#include <string>
#include <vector>

// The blocks that carry what the other keywords have no words for, written by rpgplay-export so
// that an exported game builds back exactly:
//
//     archive-name "FIRST" "SECOND"    the archive name record, instead of the output's name
//     count PART [MAP] N               the part holds N records (lists grow or shrink)
//     carry PART [MAP] [INDEX] [size N]  bytes of one record, as rows "OFFSET HEX" (or
//                                      "OFFSET file PATH": the bytes of that file)
//     lump "NAME" [size N]             a lump carried whole, as rows "OFFSET HEX"
//     lump-hex HEX [size N]            the same, for a name that is no word
//     lumps                            lumps carried whole, headers included, as rows
//     lump-bytes KEY [size N]          bytes of a written lump that no reader keeps
//     tail                             the bytes after the last lump, as rows
//     layout                           the lumps in order: keys, and "raw N" for carried ones
//
// They are applied after every other source, in the order written. The keyword line has been
// taken from the cursor; the rows that follow it are read here.
void readCarried(GameBuild& game, SourceCursor& cursor, const SourceLine& line,
                 const std::filesystem::path& folder);

// For each backdrop number, whether the first carried record of that backdrop gives every one of
// its pixels (as rpgplay-export carries a picture in colours without characters): the picture
// the sources paint for it is written over before anything reads it.
std::vector<bool> backdropsGivenWhole(const CarriedParts& carried);
