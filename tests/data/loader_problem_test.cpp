/*
 * Writes small archives into the temporary directory, loads them, and compares the reported
 * problem with the exact expected text. The first three tests walk through the steps by hand:
 * construct a Lump, read it, stream it into an RPG, then pass both to loadProblem. The last test
 * gets the same answers from loadGame, which also returns the open error separately. Paths contain
 * the process id, so two runs at the same time do not share files, and each test that creates
 * files removes them at its end.
 */
#include "data/game_file.hpp"
#include "data/loader.hpp"
#include "support/archive_fixture.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace fixture;

TEST(LoaderProblem, ArchiveThatDoesNotOpenIsNamedWithTheReason) {
    // The message has to repeat this path in full. Its last component alone has 300 characters, so
    // a message cut at 255 characters would not match the expected prefix.
    std::string path = "/nonexistent-rpgplay/" + std::string(300, 'n') + ".rpg";
    Lump lump(path);
    lump.read();
    RPG rpg;
    lump >> rpg;
    std::string problem = loadProblem(lump, rpg);
    // Searching backwards from position 0 can match at the start only, which makes this a prefix
    // test. The text after the prefix comes from the system and is checked for presence, not
    // wording.
    EXPECT_EQ(problem.rfind("cannot open " + path + ": ", 0), 0u) << problem;
    EXPECT_GT(problem.size(), ("cannot open " + path + ": ").size()); // the reason follows
}

TEST(LoaderProblem, ArchiveWithoutMapsOrWithMaps) {
    auto path = std::filesystem::temp_directory_path() /
                ("rpgplay-loader-problem-" + std::to_string(::getpid()) + ".rpg");
    struct Case {
        Bytes archive;
        bool problem;
    };
    // An empty file and an archive whose single lump is not a map both give the problem. A map of
    // one tile is enough to clear it, even though the archive holds nothing else.
    const Case cases[] = {
        {Bytes{}, true},
        {oneLump("GAME.VEH", filled(80)), true},
        {oneLump("GAME.T00", concat({bsaveHeader(1), words({1, 1}), {0}})), false},
    };
    for (const auto& c : cases) {
        {
            // The inner scope closes the stream, and so flushes it, before the Lump opens the same
            // path. Truncation matters because the cases share one file.
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(c.archive.data()),
                       static_cast<std::streamsize>(c.archive.size()));
        }
        Lump lump(path.string());
        lump.read();
        RPG rpg;
        lump >> rpg;
        std::string problem = loadProblem(lump, rpg);
        if (c.problem) {
            EXPECT_EQ(problem, path.string() + ": the archive holds no map");
        } else {
            EXPECT_EQ(problem, "");
        }
    }
    std::filesystem::remove(path);
}

TEST(LoaderProblem, PathsLongerThan255CharactersLoad) {
    auto root = std::filesystem::temp_directory_path() /
                ("rpgplay-long-path-" + std::to_string(::getpid()) + "");
    auto directory = root;
    // Four names of 90 characters plus separators add 364 characters to the root. The length is
    // spread over several directories because common file systems limit a single name to 255
    // bytes.
    for (int i = 0; i < 4; ++i) {
        directory /= std::string(90, static_cast<char>('a' + i));
    }
    std::filesystem::create_directories(directory);
    auto path = (directory / "game.rpg").string();
    ASSERT_GT(path.size(), 255u);
    Bytes archive = oneLump("GAME.T00", concat({bsaveHeader(1), words({1, 1}), {4}}));
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(archive.data()),
                   static_cast<std::streamsize>(archive.size()));
    }
    Lump lump(path);
    lump.read();
    RPG rpg;
    lump >> rpg;
    // The lump is closed before loadProblem is asked, so a closed archive that did load must still
    // give an empty problem.
    lump.close();
    ASSERT_NE(rpg.getMap(0), nullptr);
    EXPECT_EQ(rpg.getMap(0)->tilemap.getTile(0, 0, 0), 4);
    EXPECT_EQ(loadProblem(lump, rpg), "");
    std::filesystem::remove_all(root);
}

// The programs that stop on a file they cannot open, but play or draw an archive without maps,
// tell the two apart by the open error alone.
TEST(LoaderProblem, LoadGameTellsAFailedOpenApartFromAnArchiveWithoutMaps) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("rpgplay-load-game-" + std::to_string(::getpid()) + "");
    std::filesystem::create_directories(folder);
    const auto empty = folder / "empty.rpg";
    std::ofstream(empty).close();

    LoadedGame missing = loadGame((folder / "missing.rpg").string());
    ASSERT_NE(missing.rpg, nullptr);
    EXPECT_EQ(missing.openError, "No such file or directory");
    EXPECT_EQ(missing.problem.rfind("cannot open ", 0), 0u) << missing.problem;

    // Linux lets a directory be opened for reading and fails only when it is read, yet the result
    // must count as a failed open.
    EXPECT_EQ(loadGame(folder.string()).openError, "Is a directory");
    EXPECT_FALSE(openArchive(folder.string()).lump.isOpen());

    LoadedGame noMaps = loadGame(empty.string());
    // An empty file opens without error, so the missing maps show in the problem text and leave
    // openError empty.
    EXPECT_EQ(noMaps.openError, "");
    EXPECT_EQ(noMaps.problem, empty.string() + ": the archive holds no map");
    std::filesystem::remove_all(folder);
}
