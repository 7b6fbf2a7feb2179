/*
 * Follows the tutorial as a reader would and builds the game after each step. The text is parsed
 * into steps, each a list of code blocks that write a file or add to one; the test replays them in
 * order on a map from path to contents. That map carries over from step to step and is written to
 * a folder and built with --strict each time. At the end it must match the game kept in the
 * repository, file for file.
 */
#include "small_game.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One step of the tutorial: its title and the files it writes ("**`PATH`**" before a code
// block) or adds to ("**`PATH`**, add at the end:").
struct TutorialStep {
    std::string title;
    std::vector<std::pair<std::string, std::string>> written;
    std::vector<std::pair<std::string, std::string>> added;
    std::vector<std::string> order; // "w PATH" or "a PATH", as they come
};

std::vector<TutorialStep> tutorialSteps() {
    std::istringstream lines(readText(RPGPLAY_TUTORIAL_TEXT));
    std::vector<TutorialStep> steps;
    std::string line;
    while (std::getline(lines, line)) {
        // rfind with position 0 matches only at the start of the line; dropping 3 characters below
        // removes "## " from the title.
        if (line.rfind("## Step", 0) == 0) {
            steps.push_back({line.substr(3), {}, {}, {}});
            continue;
        }
        // Paths in bold before the first step are passed over, which also guarantees that
        // steps.back() exists below.
        if (steps.empty() || line.rfind("**`", 0) != 0) {
            continue;
        }
        std::size_t close = line.find("`**");
        // For "**`maps/a.txt`**" `close` is 13, so 10 characters from position 3 give maps/a.txt.
        std::string path = line.substr(3, close - 3);
        bool adds = line.find("add at the end") != std::string::npos;
        std::string fence;
        std::getline(lines, fence);
        EXPECT_EQ(fence, "```") << "a code block must follow " << line;
        std::string text;
        // The closing fence is consumed but not kept; every line gets its newline back, so a block
        // that is not empty ends with one.
        while (std::getline(lines, line) && line != "```") {
            text += line + "\n";
        }
        (adds ? steps.back().added : steps.back().written).push_back({path, text});
        steps.back().order.push_back((adds ? "a " : "w ") + path);
    }
    return steps;
}

// Each step of docs/first-game.md builds with --strict as the reader has it then, and the last
// step leaves exactly the game kept in docs/first-game.
TEST(Tutorial, EveryStepBuildsCleanAndTheLastIsTheGameInTheRepository) {
    std::vector<TutorialStep> steps = tutorialSteps();
    ASSERT_EQ(steps.size(), 5u);
    SourceFiles files;
    // The font comes from the demo and must be there before the first step is built; it counts as
    // one of the files at the end.
    files["font.txt"] = readText(std::string(RPGPLAY_DEMO_SOURCE) + "/font.txt");
    for (const TutorialStep& step : steps) {
        std::size_t w = 0;
        std::size_t a = 0;
        // `w` and `a` advance separately: an order of w, a, w takes written[0], added[0],
        // written[1].
        for (const std::string& kind : step.order) {
            if (kind[0] == 'w') {
                files[step.written[w].first] = step.written[w].second;
                ++w;
            } else {
                // Checked first because += on a missing key would create the file and hide the
                // mistake.
                ASSERT_TRUE(files.count(step.added[a].first))
                    << step.title << ": " << step.added[a].first;
                files[step.added[a].first] += step.added[a].second;
                ++a;
            }
        }
        ScratchFolder folder("tutorial");
        writeSources(folder, files);
        ToolRun run = runBuildTool(folder.path(), folder.path() / "mygame.rpg", "--strict");
        EXPECT_EQ(run.exitCode, 0) << step.title;
        EXPECT_EQ(run.errors, "") << step.title;
    }
    std::size_t kept = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(RPGPLAY_TUTORIAL_SOURCE)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++kept;
        std::string path =
            std::filesystem::relative(entry.path(), RPGPLAY_TUTORIAL_SOURCE).string();
        // Asserted before files[path] is read, as that lookup would add a missing key and raise
        // the size compared below.
        ASSERT_TRUE(files.count(path)) << path << " is not written by the tutorial";
        EXPECT_EQ(readText(entry.path()), files[path]) << path;
    }
    // The loop shows that each kept file is in the map; equal counts show that the map holds no
    // others.
    EXPECT_EQ(kept, files.size());
}

} // namespace
