// Replacing an export's folder never loses it: what --force may replace, and every step of the
// replacement failing in turn.
#include "export_folder.hpp"
#include "support/program_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Counts direct entries without descending, hidden ones included, so a draft or a set-aside folder
// next to `out` shows up in the number.
std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The old folders in these tests use the same two paths with other contents, so reading a file
// back tells which version is in place.
const SourceTree tree = {{"game.txt", "new game"}, {"maps/village.txt", "new map"}};

// The tree holds just two files, but files of earlier exports are accepted too, going by the form
// of their names and the folder they are in.
TEST(ExportFolder, ForceMayReplaceOnlyWhatAnExportWrites) {
    TempFolder folder("export-entries");
    folder.write("out/game.txt", "old");
    folder.write("out/maps/village.txt", "old");
    folder.write("out/maps/old-map-2.txt", "a map an earlier export wrote");
    folder.write("out/carried/lump-3.bin", "bytes an earlier export carried");
    folder.write("out/backdrops/title.png", "a picture of an earlier --pictures png export");
    EXPECT_TRUE(entriesNotExported(folder / "out", tree).empty());

    folder.write("out/notes.txt", "mine");
    folder.write("out/maps/Village.TXT", "not a name an export gives");
    folder.write("out/carried/Notes.bin", "not a name an export gives");
    folder.write("out/backdrops/Sketch.PNG", "not a name an export gives");
    folder.write("out/.git/HEAD", "ref");
    folder.write("out/maps/art/tile.png", "");
    // The link is reported under its own name, although the file it points to is an accepted one.
    fs::create_symlink("game.txt", folder / "out/carried.txt");
    std::vector<std::string> lost = entriesNotExported(folder / "out", tree);
    // Directory order is unspecified, so the list is sorted before comparing. The order is by
    // byte: `carried.txt` comes before `carried/Notes.bin` because '.' is 46 and '/' is 47.
    std::sort(lost.begin(), lost.end());
    EXPECT_EQ(lost, (std::vector<std::string>{".git/", "backdrops/Sketch.PNG", "carried.txt",
                                              "carried/Notes.bin", "maps/Village.TXT", "maps/art/",
                                              "notes.txt"}));
}

// Steps that fail where a test says, and otherwise do what the system does.
struct FailingSteps {
    int renames = 0;
    int failRename = -1;   // which rename fails (0 the first), with EACCES
    // Has an effect only together with a failRename of 0 or more.
    bool failBack = false; // and every rename after it
    bool failRemove = false;

    // The returned functions hold `this`, so this object must outlive them; the rename count runs
    // on across calls.
    FolderSteps get() {
        FolderSteps real = systemFolderSteps();
        FolderSteps out;
        out.rename = [this, real](const fs::path& from, const fs::path& to) {
            int n = renames++;
            // With failRename = 1 and failBack set, rename 0 is really done and renames 1 and 2
            // both fail.
            if (n == failRename || (failBack && n > failRename && failRename >= 0)) {
                return EACCES;
            }
            return real.rename(from, to);
        };
        out.removeAll = [this, real](const fs::path& p) {
            // Picks out the old folder set aside by its `.old-` name, so removing anything else,
            // such as a draft, still works.
            if (failRemove && p.filename().string().find(".old-") != std::string::npos) {
                return std::string("Operation not permitted");
            }
            return real.removeAll(p);
        };
        return out;
    }
};

// The renames come in a fixed order that the table relies on: 0 moves the old folder aside, 1
// moves the new one in, and 2, needed only when 1 failed, moves the old one back.
TEST(ExportFolder, AnyFailingStepKeepsTheOldFolderWhole) {
    struct Case {
        const char* name;
        int failRename;
        bool failBack;
        bool failRemove;
        bool proofFails;
        // True in the last row as well: once the new folder is in, failing to remove the old one
        // is a warning, not an error.
        bool placed;
        const char* message;
    } cases[] = {
        {"the proof fails", -1, false, false, true, false, "build another"},
        {"moving the old one aside fails", 0, false, false, false, false, "it is as it was"},
        {"moving the new one in fails", 1, false, false, false, false, "it is as it was"},
        {"moving the old one back fails too", 1, true, false, false, false,
         "the old folder is whole in"},
        {"removing the old one fails", -1, false, true, false, true, "what is left of it is in"},
    };
    for (const Case& c : cases) {
        TempFolder folder("export-place");
        folder.write("out/game.txt", "old game");
        folder.write("out/maps/village.txt", "old map");
        // Made afresh for each case, so the rename count starts at 0 again.
        FailingSteps failing;
        failing.failRename = c.failRename;
        failing.failBack = c.failBack;
        failing.failRemove = c.failRemove;
        // An empty string accepts the written sources; any other text is the reason to refuse
        // them.
        auto prove = [&](const fs::path&) {
            return c.proofFails ? std::string("the written sources build another archive")
                                : std::string();
        };
        PlacedExport placed = placeExport(tree, folder / "out", prove, failing.get());
        EXPECT_EQ(placed.ok, c.placed) << c.name;
        const std::string& said = placed.ok ? placed.warning : placed.error;
        EXPECT_NE(said.find(c.message), std::string::npos) << c.name << ": " << said;
        if (c.placed) {
            EXPECT_EQ(fileContents(folder / "out/game.txt"), "new game") << c.name;
            EXPECT_EQ(entriesIn(folder.path()), 2u) << c.name << ": the old folder stays aside";
            continue;
        }
        // The old folder, whole, under its name or the one the message gives; no draft left.
        fs::path old = folder / "out";
        if (c.failBack) {
            // The message has the form "whole in PATH (": skipping the 9 characters of "whole in "
            // and cutting at the next " (" leaves the path.
            old = said.substr(said.find("whole in ") + 9);
            old = old.string().substr(0, old.string().find(" ("));
        }
        EXPECT_EQ(fileContents(old / "game.txt"), "old game") << c.name;
        EXPECT_EQ(fileContents(old / "maps/village.txt"), "old map") << c.name;
        // One entry is either `out` or the set-aside folder; a second would be a draft left
        // behind.
        EXPECT_EQ(entriesIn(folder.path()), 1u) << c.name;
    }
}

TEST(ExportFolder, AMissingFolderIsMadeAndNothingIsLeftBeside) {
    TempFolder folder("export-new");
    // No steps are passed, so the default ones are used, and there is no old folder to move aside.
    PlacedExport placed =
        placeExport(tree, folder / "out", [](const fs::path&) { return std::string(); });
    ASSERT_TRUE(placed.ok) << placed.error;
    EXPECT_EQ(fileContents(folder / "out/maps/village.txt"), "new map");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

} // namespace
