// Sources held in memory build exactly as the same files in a folder, and their includes are
// resolved the same way: relative to the including file, never outside the sources' root.
#include "archive_build.hpp"
#include "small_game.hpp"

#include <gtest/gtest.h>

#include "data/loader.hpp"
#include "data/record_parts.hpp"

namespace {

std::string buildInMemory(const SourceFiles& files, ArchiveWriter& writer) {
    std::string error;
    compileSources(MemoryFolder(files), "", "SMALL", writer, &error);
    return error;
}

// Builds `files` and loads what they build into `rpg`: the build's mistakes, or empty.
std::string buildAndLoad(const SourceFiles& files, RPG& rpg) {
    ArchiveWriter writer;
    std::string error = buildInMemory(files, writer);
    Lump lump = Lump::fromBytes(writer.bytes());
    lump >> rpg;
    return error;
}

TEST(MemorySources, BuildTheSameArchiveAsTheFolder) {
    SourceFiles files = smallGame();
    ScratchFolder folder("memory");
    writeSources(folder, files);
    ArchiveWriter fromDisk;
    std::string error;
    ASSERT_TRUE(compileGame(folder.path().string(), "SMALL", fromDisk, &error)) << error;
    ArchiveWriter fromMemory;
    EXPECT_EQ(buildInMemory(files, fromMemory), "");
    EXPECT_TRUE(fromMemory.bytes() == fromDisk.bytes());
}

TEST(MemorySources, IncludesAreFoundAsOnDisk) {
    struct Case {
        std::string include;
        std::string error; // empty: builds
    } cases[] = {
        {"include parts/more.txt\ninclude ./parts/more.txt", "parts/more.txt is already included"},
        {"include parts/../parts/more.txt", ""},
        {"include ../outside.txt", "../outside.txt leaves the sources folder"},
        {"include /outside.txt", "/outside.txt is an absolute path"},
        {"include parts", "parts does not exist"},
    };
    for (const Case& c : cases) {
        SourceFiles files = smallGame();
        files["parts/more.txt"] = "# nothing more\n";
        files["outside.txt"] = "# not reached through ..\n";
        replaceInSources(files, "hero Robin", c.include + "\nhero Robin");
        ArchiveWriter writer;
        std::string error = buildInMemory(files, writer);
        if (c.error.empty()) {
            EXPECT_EQ(error, "") << c.include;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.include << ": " << error;
        }
    }
}

// Enough backdrops that their pictures are painted side by side: each comes out as drawn, and
// mistakes in two of them are both reported, in the order of the sources.
TEST(MemorySources, ManyBackdropsPaintAsTheyAreDrawn) {
    auto backdrop = [](int b, char second, bool lettered) {
        std::string text = "backdrop extra" + std::to_string(b) + " scale 20\n";
        for (int r = 0; r < 10; ++r) {
            text += std::string(16, r == b % 10 ? second : 'g') + "\n";
        }
        return text + (lettered ? "text 0 0 1 white \"Hi\"\n" : "");
    };
    std::string extra;
    for (int b = 0; b < 24; ++b) {
        extra += backdrop(b, 's', b % 5 == 0);
    }
    SourceFiles files = smallGame();
    files["game.txt"] += extra;
    RPG rpg;
    ASSERT_EQ(buildAndLoad(files, rpg), "");
    ASSERT_EQ(rpg.backdrops.size(), 25u);
    for (int b = 0; b < 24; ++b) {
        const Backdrop& picture = *rpg.backdrops[static_cast<std::size_t>(b + 1)];
        // Stored bottom row first; each character a 20 x 20 square; "Hi" in white at the top.
        const int stoneRow = b % 10;
        for (int y : {0, 20 * stoneRow + 10, 199}) {
            for (int x : {0, 200, 319}) {
                const bool stone = y / 20 == stoneRow;
                int want = stone ? 65 : 64;
                const unsigned char got =
                    picture.pixels[static_cast<std::size_t>((199 - y) * 320 + x)];
                if (b % 5 == 0 && y < 8 && x < 16 && got == 15) {
                    continue; // a pixel of the lettering
                }
                EXPECT_EQ(got, want) << "backdrop " << b << " at " << x << ", " << y;
            }
        }
    }

    replaceInSources(files, backdrop(5, 's', true), backdrop(5, 'q', true));
    replaceInSources(files, backdrop(17, 's', false), backdrop(17, 'z', false));
    RPG failed;
    std::string error = buildAndLoad(files, failed);
    const std::size_t first = error.find("no colour is drawn with 'q'");
    const std::size_t second = error.find("no colour is drawn with 'z'");
    ASSERT_NE(first, std::string::npos) << error;
    ASSERT_NE(second, std::string::npos) << error;
    EXPECT_LT(first, second) << error;
}

// A backdrop whose first carried record gives every pixel ends with those pixels whatever its art
// paints (the art is not painted then), one only patched keeps what its art paints around the
// patch, and a bad character in the art is still reported.
TEST(MemorySources, BackdropGivenWholeByCarriedTakesItsPixels) {
    const RecordPart& part = *findRecordPart("backdrop");
    RecordPart::Bytes bytes(static_cast<std::size_t>(Backdrop::byteCount));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(i * 7 % 251);
    }
    auto art = [](char c) {
        std::string text = " scale 20\n";
        for (int r = 0; r < 10; ++r) {
            text += std::string(16, c) + "\n";
        }
        return text;
    };
    SourceFiles files = smallGame();
    files["carried/whole.bin"] = std::string(bytes.begin(), bytes.end());
    files["game.txt"] += "backdrop given" + art('g') + "backdrop patched" + art('g') +
                         "carry backdrop 1\n  0 file carried/whole.bin\n"
                         "carry backdrop 2\n  0 4141\n";
    RPG rpg;
    ASSERT_EQ(buildAndLoad(files, rpg), "");
    ASSERT_EQ(rpg.backdrops.size(), 3u);
    EXPECT_TRUE(part.encode(rpg, 0, 1) == bytes);
    // One colour in every plane: 'g' is colour 64.
    RecordPart::Bytes patched(bytes.size(), 64);
    patched[0] = patched[1] = 0x41;
    EXPECT_TRUE(part.encode(rpg, 0, 2) == patched);

    replaceInSources(files, "backdrop given" + art('g'), "backdrop given" + art('z'));
    RPG failed;
    EXPECT_NE(buildAndLoad(files, failed).find("no colour is drawn with 'z'"), std::string::npos);
}

} // namespace
