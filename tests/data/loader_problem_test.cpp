#include "data/loader.hpp"
#include "support/archive_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace fixture;

TEST(LoaderProblem, ArchiveThatDoesNotOpenIsNamedWithTheReason) {
    std::string path = "/nonexistent-rpgplay/" + std::string(300, 'n') + ".rpg";
    Lump lump(path);
    lump.read();
    RPG rpg;
    lump >> rpg;
    std::string problem = loadProblem(lump, rpg);
    EXPECT_EQ(problem.rfind("cannot open " + path + ": ", 0), 0u) << problem;
    EXPECT_GT(problem.size(), ("cannot open " + path + ": ").size()); // the reason follows
}

TEST(LoaderProblem, ArchiveWithoutMapsOrWithMaps) {
    auto path = std::filesystem::temp_directory_path() / "rpgplay-loader-problem.rpg";
    struct Case {
        Bytes archive;
        bool problem;
    };
    const Case cases[] = {
        {Bytes{}, true},
        {oneLump("GAME.VEH", filled(80)), true},
        {oneLump("GAME.T00", concat({bsaveHeader(1), words({1, 1}), {0}})), false},
    };
    for (const auto& c : cases) {
        {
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
    auto root = std::filesystem::temp_directory_path() / "rpgplay-long-path";
    auto directory = root;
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
    lump.close();
    ASSERT_NE(rpg.getMap(0), nullptr);
    EXPECT_EQ(rpg.getMap(0)->tilemap.getTile(0, 0, 0), 4);
    EXPECT_EQ(loadProblem(lump, rpg), "");
    std::filesystem::remove_all(root);
}
