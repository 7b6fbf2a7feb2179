/*
 * Checks that the archive depends neither on the order of definitions nor on how the sources are
 * spelled. Each test builds the small game as it stands, changes the sources in a way that must
 * not matter, builds again and compares the two archives byte for byte. One table moves a stretch
 * of game.txt into a file included at its end; the other holds functions that rewrite the sources
 * in place. Both go through buildBytes, which gives an empty string for a failed build, so the
 * first result is asserted not to be empty before it serves as the measure.
 */
#include "small_game.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

std::string fileBytes(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk; a file that cannot be opened reads as an
    // empty string, which callers take for a failed build.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds the sources and returns the archive's bytes; empty when the build failed.
std::string buildBytes(const SourceFiles& files, std::string* errors) {
    ScratchFolder folder("variant");
    writeSources(folder, files);
    ToolRun run = runBuildTool(folder.path(), folder.path() / "game.rpg");
    *errors = run.errors;
    // The exit status decides, not whether an archive exists; the errors are handed over either
    // way, so warnings of a successful build reach the caller too.
    return run.exitCode == 0 ? fileBytes(folder.path() / "game.rpg") : std::string();
}

// A part of game.txt, from the line that starts with `from` up to the one that starts with
// `to`, moved to a file read after both maps: what it defines is then used before it is defined.
struct LateDefinition {
    const char* what;
    const char* from;
    const char* to;
};

// Both texts must begin a line of game.txt, `from` before `to`. The line of `to` stays behind:
// "tiles" moves everything from "tile grass" up to, but not including, "animation 1".
const LateDefinition lateDefinitions[] = {
    {"colours", "color 0", "palette hero"},
    {"palette", "palette slime", "enemy slime"},
    {"font", "glyphs 33", "tile grass"},
    {"tiles", "tile grass", "animation 1"},
    {"tile animation", "animation 1", "walkabout hero"},
    {"walkabout", "walkabout hero", "backdrop title"},
    {"backdrop", "backdrop title", "palette slime"},
    {"enemy", "enemy slime", "formation slimes"},
    {"formation", "formation slimes", "formation-set"},
    {"formation set", "formation-set", "tag open"},
    {"tag", "tag open", "box hello"},
    {"boxes", "box hello", "hero Robin"},
};

class LateDefinitionTest : public testing::TestWithParam<LateDefinition> {};

TEST_P(LateDefinitionTest, BuildsTheSameArchiveAsWhenDefinedFirst) {
    const LateDefinition& c = GetParam();
    SourceFiles files = smallGame();
    std::string errors;
    std::string expected = buildBytes(files, &errors);
    ASSERT_FALSE(expected.empty()) << errors;

    std::string& game = files["game.txt"];
    // The newline in front pins the match to the start of a line, and + 1 steps past it. A `to`
    // that is not found gives npos + 1, which is 0, and fails the check below.
    std::size_t from = game.find(std::string("\n") + c.from) + 1;
    std::size_t to = game.find(std::string("\n") + c.to) + 1;
    ASSERT_LT(from, to);
    // Copied before it is erased. With from = 100 and to = 160, characters 100 to 159 move, the
    // last a newline, so both files keep whole lines. Adding a key to a std::map leaves the
    // reference `game` valid.
    files["late.txt"] = game.substr(from, to - from);
    game.erase(from, to - from);
    game += "include late.txt\n";
    // Compared inside EXPECT_TRUE so that a failure prints this message and not two binary
    // archives.
    EXPECT_TRUE(buildBytes(files, &errors) == expected) << "the archives differ; " << errors;
    EXPECT_EQ(errors, "");
}

// GoogleTest finds this by argument type; without it, a failing case would be shown as the raw
// bytes of its pointers.
void PrintTo(const LateDefinition& c, std::ostream* out) {
    *out << c.what;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LateDefinitionTest, testing::ValuesIn(lateDefinitions),
                         [](const auto& info) { return caseName(info.param.what); });

// Ways of writing the same game that must build the same archive.
struct Spelling {
    const char* what;
    std::function<void(SourceFiles&)> rewrite;
};

void PrintTo(const Spelling& s, std::ostream* out) {
    *out << s.what;
}

class SpellingTest : public testing::TestWithParam<Spelling> {};

TEST_P(SpellingTest, BuildsTheSameArchive) {
    SourceFiles files = smallGame();
    std::string errors;
    std::string expected = buildBytes(files, &errors);
    ASSERT_FALSE(expected.empty()) << errors;
    // The rewrite works on the same map the expected archive was built from, so it must come after
    // that build.
    GetParam().rewrite(files);
    EXPECT_TRUE(buildBytes(files, &errors) == expected) << "the archives differ; " << errors;
    EXPECT_EQ(errors, "");
}

INSTANTIATE_TEST_SUITE_P(Sources, SpellingTest,
                         testing::Values(Spelling{"byte order mark and CRLF line ends",
                                                  [](SourceFiles& files) {
                                                      for (auto& [name, text] : files) {
                                                          // The UTF-8 byte order mark goes in front of every
                                                          // file, the maps included. "a\nb\n" becomes 9 bytes:
                                                          // 3 for the mark and 6 for the text.
                                                          std::string crlf = "\xef\xbb\xbf";
                                                          for (char c : text) {
                                                              crlf += c == '\n'
                                                                          ? std::string("\r\n")
                                                                          : std::string(1, c);
                                                          }
                                                          text = crlf;
                                                      }
                                                  }},
                                         Spelling{"quoted comment character in the legend",
                                                  [](SourceFiles& files) {
                                                      // A bare # would start a comment, so the legend has
                                                      // to quote it, while the art row below takes it as
                                                      // it is. Legend and row must change together to keep
                                                      // meaning the same tile.
                                                      replaceInSources(files, "  X wall",
                                                                       "  \"#\" wall");
                                                      replaceInSources(files, "  ,XX,", "  ,##,");
                                                  }},
                                         Spelling{"quoted text character as a zone",
                                                  [](SourceFiles& files) {
                                                      // The same for |, which at the start of a line marks
                                                      // a text line of a box.
                                                      replaceInSources(files, "zone z",
                                                                       "zone \"|\"");
                                                      replaceInSources(files, "  ...z", "  ...|");
                                                  }}),
                         [](const testing::TestParamInfo<Spelling>& info) {
                             // Named by position, from case_0 on; a row put in the middle
                             // renumbers those after it.
                             return "case_" + std::to_string(info.index);
                         });

} // namespace
