#include "small_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// What the game in second-game/ plays wrong, each once: where the build says it (the first
// line holding `at` in `file`), what it says, and the kind rpgplay-info gives the same thing in
// the archive ("" where the archive cannot show it: it holds only what the sources become).
struct Expected {
    const char* file;
    const char* at;
    const char* level; // "warning" or "note"
    const char* message;
    const char* infoKind;
    int column = 0; // where an error points; 0 for the line's first word
};

const Expected expected[] = {
    {"game.txt", "text 40 80", "warning",
     "text \"FERRY TO THE MARSH\" runs past the backdrop's right edge (320 x 200 pixels), so it "
     "is cut off: move it or make it smaller",
     ""},
    {"game.txt", "text-color black", "warning",
     "text colour black is colour 0, which the player takes for its default text colour and "
     "draws as colour 15; use another colour",
     "", 12},
    {"marsh.txt", "  r reed", "warning", "animation 2 is not defined, so tile 'reed' will not move",
     ""},
    {"harbour.txt", "npc ferryman", "warning",
     "NPC 'ferryman' has two show-if conditions ('ticket' and 'not paid'): it is shown only while "
     "both hold, but it stands in the way while either holds, so while only one holds it is an "
     "invisible wall; give it one condition (a tag that a box sets once both would hold)",
     "npc-two-conditions"},
    {"harbour.txt", "npc lookout", "warning",
     "NPC 'lookout' is never shown: it needs tag 'storm', which nothing sets", "npc-never-shown"},
    {"harbour.txt", "door to-islet", "note",
     "door 'to-islet' leads to map 'islet', which has no door back to map 'harbour'",
     "door-one-way"},
    {"islet.txt", "door landing", "warning",
     "door 'landing' leads to a tile walled in on every side: the party cannot move after "
     "arriving",
     "door-walled-in"},
    {"game.txt", "backdrop spare", "warning",
     "backdrop 'spare' is never shown: it is not the title's, and no formation or box names it",
     "backdrop-unused"},
    {"game.txt", "walkabout gull", "warning",
     "walkabout 'gull' is never shown: no hero or NPC names it", "walkabout-unused"},
    {"game.txt", "palette sea", "warning",
     "palette 'sea' is never used: no hero, NPC or enemy names it", "palette-unused"},
    {"game.txt", "enemy crab", "warning", "enemy 'crab' is never fought: no formation names it",
     "enemy-unused"},
    {"game.txt", "tag storm", "warning", "tag 'storm' is tested, but nothing sets or clears it",
     "tag-never-set"},
    {"game.txt", "tag rumour", "warning", "tag 'rumour' is set or cleared, but nothing tests it",
     "tag-never-tested"},
};

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// "FILE:LINE" of an expected message, and the column of that line's first word.
std::string placeOf(const Expected& e, int* column) {
    const std::filesystem::path file = std::filesystem::path(RPGPLAY_SECOND_GAME) / e.file;
    const std::string text = readText(file);
    std::size_t at = text.find(e.at);
    std::size_t start = text.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    *column = static_cast<int>(text.find_first_not_of(' ', start) - start) + 1;
    return file.string() + ":" + std::to_string(lineOf(text, e.at));
}

// One build gives every warning of the game exactly as listed; with --strict each is an error
// (the note aside, since a one-way door may be meant); rpgplay-info finds the same situations
// in the archive under the kinds its README names.
TEST(SecondGame, EveryWarningOnceAsTheTableSays) {
    ScratchFolder folder("second");
    std::vector<std::string> warned;
    std::vector<std::string> strict;
    std::size_t errors = 0;
    for (const Expected& e : expected) {
        int column = 0;
        std::string place = placeOf(e, &column);
        column = e.column > 0 ? e.column : column;
        warned.push_back(place + ": " + e.level + ": " + e.message);
        bool note = std::string(e.level) == "note";
        strict.push_back(note ? warned.back()
                              : place + ":" + std::to_string(column) + ": " + e.message);
        errors += note ? 0 : 1;
    }
    strict.push_back(std::to_string(errors) + " errors");
    std::sort(warned.begin(), warned.end());
    std::sort(strict.begin(), strict.end());

    const std::filesystem::path archive = folder.path() / "second.rpg";
    ToolRun run = runBuildTool(RPGPLAY_SECOND_GAME, archive);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(sortedLines(run.errors), warned) << run.errors;
    for (char c : run.errors) {
        EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << "plain ASCII: " << run.errors;
    }

    ToolRun failed = runBuildTool(RPGPLAY_SECOND_GAME, folder.path() / "strict.rpg", "--strict");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(sortedLines(failed.errors), strict) << failed.errors;

    ProgramRun info = runProgram(RPGPLAY_INFO_TOOL, {archive.string()});
    EXPECT_EQ(info.exitCode, 0) << info.out;
    std::vector<std::string> kinds;
    std::istringstream report(info.out.substr(info.out.find("\nWarnings: ")));
    for (std::string line; std::getline(report, line);) {
        if (line.rfind("  [", 0) == 0) {
            kinds.push_back(line.substr(3, line.find(']') - 3));
        }
    }
    std::vector<std::string> wanted;
    for (const Expected& e : expected) {
        if (*e.infoKind) {
            wanted.push_back(e.infoKind);
        }
    }
    std::sort(kinds.begin(), kinds.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(kinds, wanted) << info.out;
    const std::string readme = readText(RPGPLAY_INFO_README);
    for (const std::string& kind : wanted) {
        EXPECT_NE(readme.find("`" + kind + "`"), std::string::npos) << kind;
    }
    EXPECT_EQ(runProgram(RPGPLAY_INFO_TOOL, {"--strict", archive.string()}).exitCode, 1);
}

} // namespace
