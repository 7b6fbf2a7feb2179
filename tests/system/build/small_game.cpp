/*
 * Provides a small complete game as source texts keyed by file name, and the helpers that build
 * tests use to vary it. A test takes a fresh copy from smallGame, swaps a piece with
 * replaceInSources, and then writes the files out or hands them to buildAndLoad, which runs the
 * build tool and loads the archive. Pieces are found by their exact text and the sources refer to
 * one another by name, so rewording a line here can break tests that replace it.
 */
#include "small_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>

std::string rows(int count, const std::string& row) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Each row ends with a newline, so the next statement can follow directly. A count of 0
        // gives an empty text.
        text += row + "\n";
    }
    return text;
}

namespace {

// One row of 94 glyphs (codes 33 to 126), all alike.
std::string glyphRow() {
    std::string row = "..####..";
    // The first glyph has no space before it and the other 93 bring their own, so a row is 94 * 8
    // + 93 = 845 characters long with no blank at the end.
    for (int g = 1; g < 94; ++g) {
        row += " ..####..";
    }
    return row;
}

} // namespace

SourceFiles smallGame() {
    SourceFiles files;
    // A drawn character becomes a square of scale pixels: the title has 10 rows of 16 characters
    // at scale 20, which makes 320 x 200, and the slime's 2 x 2 at scale 17 make 34 x 34. The two
    // maps are pulled in by the include lines at the end, so a further file needs such a line too.
    files["game.txt"] = "color 0 . black 0 0 0\n"
                        "color 15 w white 63 63 63\n"
                        "color 64 g green 10 40 10\n"
                        "color 65 s stone 30 30 30\n"
                        "palette hero black white green\n"
                        "glyphs 33\n" +
                        rows(8, glyphRow()) +
                        "tile grass scale 20\n"
                        "g\n"
                        "tile wall walls all scale 20\n"
                        "s\n"
                        "tile plank walls up down scale 20\n"
                        "s\n"
                        "tile water walls all scale 20\n"
                        "g\n"
                        "animation 1 water wait 2 next 1 wait 2 reset\n"
                        "walkabout hero\n"
                        "all\n" +
                        rows(20, std::string(10, '1') + std::string(10, '.')) +
                        "backdrop title scale 20\n" + rows(10, std::string(16, 'g')) +
                        "palette slime black green\n"
                        "enemy slime small palette slime scale 17\n"
                        ".1\n"
                        "1.\n"
                        "formation slimes backdrop title\n"
                        "  slime 100 80\n"
                        "formation-set meadow frequency 10 slimes\n"
                        "tag open \"Door open\"\n"
                        "box hello\n"
                        "| Hello!\n"
                        "choice1 \"Open\" set open\n"
                        "choice2 \"Leave\"\n"
                        "next bye if open\n"
                        "box bye\n"
                        "| Bye.\n"
                        "battle slimes if open\n"
                        "hero Robin walkabout hero palette hero\n"
                        "title-backdrop title\n"
                        "start field 1 2\n"
                        "include field.txt\n"
                        "include hut.txt\n";
    // The size is 4 by 3, so each layer has three rows of four characters and must change along
    // with it. The sign depends on the other file: its box offers the choice that sets the tag
    // open, and its show-if then hides it.
    files["field.txt"] = "map field \"Field\"\n"
                         "size 4 3\n"
                         "edge wrap\n"
                         "legend\n"
                         "  , grass\n"
                         "  X wall\n"
                         "  = plank\n"
                         "  ~ water anim 1\n"
                         "ground\n"
                         "  ,,,~\n"
                         "  ,XX,\n"
                         "  ,,,,\n"
                         "middle\n"
                         "  ....\n"
                         "  .=..\n"
                         "  ....\n"
                         "zones\n"
                         "  ....\n"
                         "  ...z\n"
                         "  ....\n"
                         "zone z meadow\n"
                         "door home 0 0 to hut out\n"
                         "npc sign 3 2 down\n"
                         "  walkabout hero palette hero\n"
                         "  move pace\n"
                         "  speed 10\n"
                         "  box hello\n"
                         "  show-if not open\n";
    // The door here and the one in the field name each other, so renaming either means changing
    // both files.
    files["hut.txt"] = "map hut \"Hut\"\n"
                       "size 4 2\n"
                       "legend\n"
                       "  , grass\n"
                       "ground\n"
                       "  ,,,,\n"
                       "  ,,,,\n"
                       "door out 1 1 to field home\n";
    return files;
}

std::string replaceInSources(SourceFiles& files, const std::string& original,
                             const std::string& replacement) {
    for (auto& [name, text] : files) {
        std::size_t at = text.find(original);
        if (at != std::string::npos) {
            // Only the first match in the first file that holds it is replaced; later ones stay. A
            // text that occurs more than once needs enough context to pick out the right place.
            text.replace(at, original.size(), replacement);
            return name;
        }
    }
    // A text that is no longer in the sources marks the test as failed, which keeps it from
    // passing on an unchanged game. The test itself runs on.
    ADD_FAILURE() << "no source holds " << original;
    return "";
}

void writeSources(const ScratchFolder& folder, const SourceFiles& files) {
    for (const auto& [name, text] : files) {
        folder.write(name, text);
    }
}

int lineOf(const std::string& text, const std::string& needle) {
    std::size_t at = text.find(needle);
    EXPECT_NE(at, std::string::npos) << needle;
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

std::string caseName(const std::string& what) {
    std::string name = what;
    for (char& ch : name) {
        // GoogleTest takes only letters, digits and underscores in a case name: "show-if not"
        // becomes show_if_not. Texts that differ only in punctuation end up with the same name.
        // The cast is needed because isalnum is undefined for negative values.
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name;
}

bool buildAndLoad(const SourceFiles& files, RPG& rpg, std::string* errors) {
    ScratchFolder folder("load");
    writeSources(folder, files);
    ToolRun run = runBuildTool(folder.path(), folder.path() / "game.rpg");
    *errors = run.errors;
    // The messages are already handed over at this point, so the caller gets the reasons for a
    // failure as well as the warnings of a success. On failure rpg is left untouched.
    if (run.exitCode != 0) {
        return false;
    }
    // Unknown lumps are collected and dropped, so a result of true does not say that there were
    // none.
    std::string unknown;
    loadArchive(folder.path() / "game.rpg", rpg, &unknown);
    return true;
}
