/*
 * Turns game archives into text sources and back and checks that nothing is lost on the way.
 * Archives come from the demo and tutorial files, from the sample game with changes made in
 * memory, from hand-built damaged bytes and from folders of recorded files. Nearly all of them
 * pass through roundTrip, which does the comparing and reports mismatches itself, so a test here
 * adds just what its case needs: that the export was accepted, and which words or carried records
 * appear in the tree. The tree maps file names to their text, and carried.txt holds what the
 * source words cannot express.
 */
#include "data/archive_writer.hpp"
#include "data/record_parts.hpp"
#include "info_fixture.hpp"
#include "round_trip.hpp"
#include "sample_game.hpp"
#include "support/archive_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Builds a fresh sample game on each call, so a change made for one test cannot leak into another.
// The change runs before the game is written, which means its effect reaches the exporter as
// archive bytes. The default argument is an empty function, and calling that would throw, hence
// the check before the call.
Bytes sampleArchive(const std::function<void(RPG&)>& change = {}) {
    RPG rpg;
    buildSampleGame(rpg);
    if (change) {
        change(rpg);
    }
    ArchiveWriter archive;
    addGame(archive, rpg, "SAMPLE");
    return archive.bytes();
}

// Calls `each` with the contents of the regular files directly inside the folder and returns how
// many there were; subfolders are not entered. A folder that does not exist counts as 0 files
// instead of throwing, so callers must check the count or a wrong path would pass unnoticed.
int filesIn(const std::filesystem::path& folder, const std::function<void(const Bytes&)>& each) {
    if (!std::filesystem::is_directory(folder)) {
        return 0;
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // Adds the path to failures reported from inside the callback, which itself receives
            // only bytes and could not say which file it was given.
            SCOPED_TRACE(entry.path().string());
            each(readBytes(entry.path()));
            ++files;
        }
    }
    return files;
}

TEST(ExportRoundTrip, TheDemoComesBackInTheFormatsOwnWords) {
    Bytes demo = readBytes(RPGPLAY_DEMO_ARCHIVE);
    // An unreadable path yields empty bytes, so this stops the test with the path in the message
    // before an export of nothing is attempted.
    ASSERT_FALSE(demo.empty()) << "no demo archive at " << RPGPLAY_DEMO_ARCHIVE;
    RoundTrip trip = roundTrip(demo);
    ASSERT_TRUE(trip.exported) << trip.refusal;
    const std::string& carried = trip.tree.at("carried.txt");
    // The exporter falls back on "carry" and "count" records where no source word fits. Finding
    // neither shows that the demo's records and their numbers are expressed entirely in words.
    EXPECT_EQ(carried.find("carry "), std::string::npos) << carried;
    EXPECT_EQ(carried.find("count "), std::string::npos) << carried;
    EXPECT_NE(trip.tree.at("game.txt").find("archive-name \"demo\" \"rpgplay-build\""),
              std::string::npos);
    for (const char* file : {"game.txt", "palette.txt", "font.txt", "tiles.txt", "sprites.txt",
                             "backdrops.txt", "battles.txt", "text.txt", "maps/brookhollow.txt"}) {
        EXPECT_TRUE(trip.tree.count(file)) << file;
    }
    // Names come from the archive's own: maps from their names, tags from their texts.
    EXPECT_NE(trip.tree.at("game.txt").find("start brookhollow 10 10"), std::string::npos);
    EXPECT_NE(trip.tree.at("game.txt").find("tag quest-accepted \"Quest accepted\""),
              std::string::npos);
    // A tile has the same legend character in every map.
    EXPECT_NE(trip.tree.at("maps/brookhollow.txt").find("\n  a tile-0\n"), std::string::npos);
    EXPECT_NE(trip.tree.at("maps/whispering-meadow.txt").find("\n  a tile-0\n"), std::string::npos);
}

// With PNG pictures the backdrops are image files the build reads back, and in either form the
// palette lists the colours the game uses (and those that are not black), not all 256.
TEST(ExportRoundTrip, TheDemosBackdropsComeBackAsPngFiles) {
    Bytes demo = readBytes(RPGPLAY_DEMO_ARCHIVE);
    ASSERT_FALSE(demo.empty()) << "no demo archive at " << RPGPLAY_DEMO_ARCHIVE;
    ExportOptions png;
    png.pngPictures = true;
    RoundTrip trip = roundTrip(demo, png);
    ASSERT_TRUE(trip.exported) << trip.refusal;
    EXPECT_EQ(trip.tree.at("carried.txt").find("carry "), std::string::npos);
    const std::string& backdrops = trip.tree.at("backdrops.txt");
    EXPECT_NE(backdrops.find("\nbackdrop backdrop-0 png backdrops/backdrop-0.png\n"),
              std::string::npos)
        << backdrops;
    ASSERT_TRUE(trip.tree.count("backdrops/backdrop-0.png"));
    // The first four bytes of the PNG signature: 0x89 and then the letters. The hex escape ends at
    // P because that is not a hexadecimal digit.
    EXPECT_EQ(trip.tree.at("backdrops/backdrop-0.png").substr(0, 4), "\x89PNG");
    const std::string& palette = trip.tree.at("palette.txt");
    // Counts lines, not colours, so headings and comments are included too. The count is therefore
    // an upper bound: a palette that listed all 256 colours would have at least 256 lines and fail
    // the limit of 200 below.
    const auto colours = std::count(palette.begin(), palette.end(), '\n');
    EXPECT_LT(colours, 200) << palette;
    EXPECT_NE(palette.find("\ncolor 0 "), std::string::npos);
}

TEST(ExportRoundTrip, TheTutorialsGameComesBackInTheFormatsOwnWords) {
    Bytes game = readBytes(RPGPLAY_TUTORIAL_ARCHIVE);
    ASSERT_FALSE(game.empty()) << "no tutorial archive at " << RPGPLAY_TUTORIAL_ARCHIVE;
    RoundTrip trip = roundTrip(game);
    ASSERT_TRUE(trip.exported) << trip.refusal;
    EXPECT_EQ(trip.tree.at("carried.txt").find("carry "), std::string::npos);
    EXPECT_EQ(trip.tree.at("carried.txt").find("count "), std::string::npos);
}

TEST(ExportRoundTrip, TheSampleGameAndTheInspectorsGameComeBack) {
    // The comparisons happen inside roundTrip; what is left to check here is that neither archive
    // was refused, since a refusal alone is not a failure there.
    for (const Bytes& archive : {sampleArchive(), InfoFixture().bytes()}) {
        RoundTrip trip = roundTrip(archive);
        EXPECT_TRUE(trip.exported) << trip.refusal;
    }
}

// Items come back as item lines with their names and descriptions; only the fields the line has
// no word for are carried, for the item that has them.
TEST(ExportRoundTrip, ItemsComeBackAsLinesWithTheirNamesAndDescriptions) {
    // Copies at most one byte less than the field holds, so an overlong text is cut and the
    // field's last byte is never written here.
    auto item = [](const char* name, const char* description) {
        auto record = std::make_unique<Item>();
        std::strncpy(record->name.data(), name, Item::nameField - 1);
        std::strncpy(record->description.data(), description, Item::descriptionField - 1);
        return record;
    };
    RoundTrip trip = roundTrip(sampleArchive([&](RPG& rpg) {
        rpg.items.push_back(item("Potion", "Restores a little"));
        rpg.items.push_back(item("Ether", "Restores \"more\""));
        // Only the second item gets a number the item line has no word for. That is why the checks
        // below want a carried record for item 1 and none for item 0.
        rpg.items.back()->numbersAfterText[3] = 25;
    }));
    ASSERT_TRUE(trip.exported) << trip.refusal;
    const std::string& game = trip.tree.at("game.txt");
    // The two lines must follow each other directly, which also fixes their order. The search
    // stops after Ether's name, leaving the form in which the quotes of its description are
    // written to the round trip.
    EXPECT_NE(game.find("\nitem \"Potion\" \"Restores a little\"\nitem \"Ether\" "),
              std::string::npos)
        << game;
    const std::string& carried = trip.tree.at("carried.txt");
    EXPECT_EQ(carried.find("count item"), std::string::npos) << carried;
    EXPECT_EQ(carried.find("carry item 0"), std::string::npos) << carried;
    EXPECT_NE(carried.find("carry item 1"), std::string::npos) << carried;
}

// The numbers and flags heroes, enemies, items and shops keep come back as their "stats" and
// "flags" lines, and the names of a hero's spell lists as "spell-list" lines, not as bytes.
TEST(ExportRoundTrip, StatsComeBackAsStatsLines) {
    // Sets single numbers far apart in several arrays of a record, so that the expected lines show
    // how those arrays are joined into one "stats" line. A value that landed one place off would
    // change the number of zeros before it.
    RoundTrip trip = roundTrip(sampleArchive([](RPG& rpg) {
        rpg.heroes[0]->numbersBeforeSprite[0] = 12;
        rpg.heroes[0]->numbersAfterSpells[3] = -7;
        std::strcpy(rpg.heroes[0]->spells[2].name.data(), "Fire");
        rpg.enemies[0]->numbersAfterName[1] = 30;
        rpg.enemies[0]->numbersAfterFlags[35] = 1000;
        rpg.items.push_back(std::make_unique<Item>());
        rpg.items.back()->numbersAfterFlags[0] = 250;
        rpg.shops.push_back(std::make_unique<Shop>());
        std::strcpy(rpg.shops.back()->name.data(), "Armoury");
        rpg.shops.back()->trailingNumbers[1] = 3;
        rpg.shops.back()->flags[2] = true;
        rpg.enemies[0]->flags[0] = true;
        rpg.enemies[0]->flags[39] = true;
        rpg.items.back()->flags[87] = true;
    }));
    ASSERT_TRUE(trip.exported) << trip.refusal;
    // Gives n zeros, each with a space before it. The hero's line is 12, then 30 zeros, then -7,
    // which puts numbersAfterSpells[3] in the 32nd place of the line.
    auto repeated = [](int n) {
        std::string out;
        for (int k = 0; k < n; ++k) {
            out += " 0";
        }
        return out;
    };
    EXPECT_NE(trip.tree.at("game.txt").find("\n  stats 12" + repeated(30) + " -7\n"),
              std::string::npos)
        << trip.tree.at("game.txt");
    // Spell lists are counted from 1 in the sources: spells[2] comes back as list 3. Flags keep
    // their index from 0, as "flags 0 39" below shows for flags[0] and flags[39].
    EXPECT_NE(trip.tree.at("game.txt").find("\n  spell-list 3 \"Fire\"\n"), std::string::npos);
    EXPECT_NE(trip.tree.at("game.txt").find("item \"\" \"\"\n  stats" + repeated(20) + " 250\n"),
              std::string::npos);
    // The value 30 is second because it was set at index 1 of numbersAfterName. With 56 zeros
    // after it, 1000 is the 59th number, so index 35 of numbersAfterFlags is index 58 of the line.
    EXPECT_NE(trip.tree.at("sprites.txt").find("\n  stats 0 30" + repeated(56) + " 1000\n"),
              std::string::npos);
    EXPECT_NE(trip.tree.at("sprites.txt").find(" 1000\n  flags 0 39\n"), std::string::npos);
    EXPECT_NE(trip.tree.at("game.txt").find(" 250\n  flags 87\n"), std::string::npos);
    EXPECT_NE(trip.tree.at("game.txt").find("\nshop \"Armoury\"\n  stats 0 0 3\n  flags 2\n"),
              std::string::npos);
    const std::string& carried = trip.tree.at("carried.txt");
    for (const char* part :
         {"carry hero", "carry enemy", "carry item", "carry shop", "count item", "count shop"}) {
        EXPECT_EQ(carried.find(part), std::string::npos) << carried;
    }
}

// Databases the sources' own words cannot say in full: each still comes back exactly, through
// carried records.
struct Variation {
    // Serves as the printed parameter and, with other characters replaced, as the test's name. Two
    // entries must not become equal after that replacement, because gtest requires unique names
    // within a suite.
    const char* name;
    std::function<void(RPG&)> change;
};

// Each entry edits its own copy of the sample game. To add a case, append a name and a change; the
// exact comparison in roundTrip needs no expected text.
const Variation variations[] = {
    {"no tags, text boxes, font or palette",
     [](RPG& rpg) {
         rpg.tags.clear();
         rpg.textboxes.clear();
         rpg.font.reset();
         rpg.masterPalette.reset();
         rpg.palettes.clear();
     }},
    {"a second tileset and a map on it",
     [](RPG& rpg) {
         auto& node = *rpg.tilesets[1];
         // Resizing first guarantees that tile 3 exists, whatever the sample left in this tileset;
         // indexing past the end of the vector would be undefined.
         node.tiles.resize(MaptileNode::tileCount);
         node.tiles[3].pixels[7] = 99;
         rpg.maps.at(0)->tileset = 1;
     }},
    {"walls and marks the legend has no word for",
     [](RPG& rpg) { rpg.maps.at(0)->passability.cells[5] = 0x70; }},
    {"more maps than the sources hold",
     [](RPG& rpg) {
         rpg.maps[130]->name[0] = 'Z';
         rpg.maps.at(130)->doors[4].setEnabled(true);
     }},
    {"carried numbers and references that point nowhere",
     [](RPG& rpg) {
         rpg.heroes[0]->numbersAfterPalette[5] = 77;
         rpg.heroes[0]->walkaboutSprite = 40;
         rpg.textboxes.back()->jumpParameter = 0;
         rpg.textboxes.back()->textColor = -3;
         rpg.enemies[0]->size = 7;
     }},
    {"placements, doors and layers the map block cannot say",
     [](RPG& rpg) {
         Map& map = *rpg.maps.at(0);
         map.npcLocations[200]->setID(0);
         map.npcLocations[200]->setX(-5);
         map.doors[9].links.emplace_back(3, 40, 1, 2);
         map.doors[9].links.emplace_back(1, 0, 0, 0);
         map.zones.resize(3, 2);
         rpg.maps.at(1)->tilemap = Tilemap();
     }},
    {"backdrops mostly, or in part, in colours without a character",
     [](RPG& rpg) {
         for (int b = 0; b < 2; ++b) {
             auto backdrop = std::make_unique<Backdrop>();
             // All of the first, two pixels in five of the second, in 251 colours.
             for (std::size_t i = 0; i < backdrop->pixels.size(); ++i) {
                 if (b == 0 || i % 5 < 2) {
                     // Steps through the colours by 7 modulo 251: pixel 0 gets 3, pixel 1 gets 10
                     // and pixel 36 gets 255 % 251 = 4. As 7 and 251 share no factor, 251
                     // consecutive pixels take every value from 0 to 250 once.
                     backdrop->pixels[i] = static_cast<unsigned char>((i * 7 + 3) % 251);
                 }
             }
             rpg.backdrops.push_back(std::move(backdrop));
         }
     }},
    {"tile animations and texts the sources cannot write",
     [](RPG& rpg) {
         rpg.tilesets[0]->animations[1].operations[2] = 9;
         rpg.tilesets[0]->animations[1].spare = 4;
         rpg.textboxes.back()->lines[0][0] = '\x01';
         rpg.maps.at(0)->name[3] = '"';
     }},
};

// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Variation. Without it a failing parameter would be printed as a dump of its bytes.
void PrintTo(const Variation& variation, std::ostream* out) {
    *out << variation.name;
}

class ExportVariation : public testing::TestWithParam<Variation> {};

TEST_P(ExportVariation, ComesBackExactly) {
    RoundTrip trip = roundTrip(sampleArchive(GetParam().change));
    EXPECT_TRUE(trip.exported) << trip.refusal;
}

INSTANTIATE_TEST_SUITE_P(Databases, ExportVariation, testing::ValuesIn(variations),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores here, so "a
                             // second tileset and a map on it" becomes
                             // a_second_tileset_and_a_map_on_it. The cast matters because isalnum
                             // is undefined for negative char values.
                             std::string name;
                             for (char c : std::string(info.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// Places unknown lumps before and after the game's own, so their position has to survive as well
// as their bytes. The number in a carried file's name counts the carried lumps: README is 0, the
// empty NOTES.TXT is 1 and BLOB.DAT is 2.
TEST(ExportRoundTrip, LumpsNoRuleReadsComeBackAsTheyWere) {
    RPG rpg;
    buildSampleGame(rpg);
    ArchiveWriter archive;
    // Includes a zero and a byte above 127, which plain text could not hold. The record expects
    // them as hexadecimal after the offset 0: 68 69 00 ff.
    archive.addLump("README", Bytes{'h', 'i', 0, 0xFF});
    addGame(archive, rpg, "SAMPLE");
    archive.addLump("NOTES.TXT", Bytes());
    // Kilobytes are carried in a file of their own, as they are.
    Bytes blob(5000);
    for (std::size_t i = 0; i < blob.size(); ++i) {
        // As 31 is odd, 256 consecutive bytes take every value once, including zeros and line
        // ends, so a carried file read or written as text would show up as a difference.
        blob[i] = static_cast<unsigned char>(i * 31 % 256);
    }
    archive.addLump("BLOB.DAT", blob);
    RoundTrip trip = roundTrip(archive.bytes());
    ASSERT_TRUE(trip.exported) << trip.refusal;
    const std::string& carried = trip.tree.at("carried.txt");
    EXPECT_NE(carried.find("lump \"README\"\n  0 6869"
                           "00ff\n"),
              std::string::npos);
    EXPECT_NE(carried.find("lump \"BLOB.DAT\"\n  0 file carried/lump-2.bin\n"), std::string::npos)
        << carried;
    ASSERT_TRUE(trip.tree.count("carried/lump-2.bin"));
    // Built from iterators, so the zero bytes inside the blob do not end the string early.
    EXPECT_EQ(trip.tree.at("carried/lump-2.bin"), std::string(blob.begin(), blob.end()));
}

// A block larger than one carried file holds goes on in the next file, where the first stops.
TEST(ExportRoundTrip, ALumpLargerThanACarriedFileTakesTwo) {
    ArchiveWriter archive;
    // The size is 16777216 + 5 = 16777221 bytes, so the second carried file starts at offset
    // 16777216 and holds the last five.
    Bytes big((std::size_t{16} << 20) + 5, 0);
    for (std::size_t i = 0; i < big.size(); i += 4096) {
        // Marks the start of each 4096-byte block with its number modulo 256, which makes
        // misplaced blocks visible. The last mark falls on offset 16777216, where 4096 wraps to 0;
        // the second file therefore begins with a zero.
        big[i] = static_cast<unsigned char>(i / 4096);
    }
    big.back() = 0xAB;
    archive.addLump("BIG.DAT", big);
    // Calling the exporter directly runs one export of this large lump, where roundTrip would run
    // four.
    ExportResult exported = exportArchive(archive.bytes()); // proven: it builds the same file
    ASSERT_TRUE(exported.ok) << exported.message;
    EXPECT_NE(exported.tree.at("carried.txt")
                  .find("lump \"BIG.DAT\"\n  0 file carried/lump-0.bin\n"
                        "  16777216 file carried/lump-0-2.bin\n"),
              std::string::npos);
    // The length is given because a string made from the literal alone would stop at its first
    // zero byte.
    EXPECT_EQ(exported.tree.at("carried/lump-0-2.bin"), std::string("\0\0\0\0\xAB", 5));
}

// Archives with problems the player reads through come back byte for byte: what the words
// cannot say is carried as bytes, and carried.txt says which lump and why.
struct Troubled {
    // Identifies the case in gtest's output through PrintTo, since this suite is instantiated
    // without a name generator and its tests are merely numbered.
    const char* what;
    Bytes archive;
    const char* carried; // a piece of carried.txt
};

void PrintTo(const Troubled& t, std::ostream* out) {
    *out << t.what;
}

// Writes only the front of a lump: its name, a terminating zero and the size it claims. The caller
// chooses what follows, so the claim can be false, as with a size of 1 << 30 followed by two
// bytes.
Bytes header(const std::string& name, int size) {
    return fixture::concat({Bytes(name.begin(), name.end()), {0}, fixture::written([&](Lump& lump) {
                                lump << size;
                            })});
}

// Builds every case up front, when gtest registers the parameters, and so also in runs that filter
// these tests out. The expected pieces of carried.txt are string literals, which outlive the
// function.
std::vector<Troubled> troubledArchives() {
    RPG rpg;
    buildSampleGame(rpg);
    const Bytes game = sampleArchive();
    // Writes the unchanged sample game first and then the extra lumps, so a duplicate always comes
    // second and is the one reported as filling a part already filled.
    auto with = [&](const std::function<void(ArchiveWriter&)>& more) {
        ArchiveWriter archive;
        addGame(archive, rpg, "SAMPLE");
        more(archive);
        return archive.bytes();
    };
    Bytes general = fixture::written([&](Lump& lump) { lump << rpg.general; });
    Bytes heroes = fixture::written([&](Lump& lump) { lump << *rpg.heroes[0]; });
    // With this byte the lump is 637 bytes long, the size the "partial record" case looks for; a
    // whole hero takes 636.
    heroes.push_back(7); // one byte of a second hero
    return {
        {"cut short", Bytes(game.begin(), game.end() - 100), "its header gives more bytes"},
        {"bytes after the last lump", fixture::concat({game, {1, 2, 3}}),
         "The 3 bytes after the last lump"},
        {"a header cut by the end", fixture::concat({game, {'X', '.', 'T', 0, 0}}), "tail\n"},
        {"a name too long to read", fixture::concat({game, Bytes(90, 'A')}), "tail\n"},
        {"a duplicate lump", with([&](ArchiveWriter& a) { a.addRecords("MORE.DT0", rpg.heroes); }),
         "an earlier lump fills the same part"},
        {"a padded second general data", with([&](ArchiveWriter& a) {
             Bytes padded = general;
             // One byte longer than the real general data, so the lump cannot be an exact copy of
             // the one the game already wrote.
             padded.push_back(0x42);
             a.addLump("PADDED.GEN", padded);
         }),
         "lump \"PADDED.GEN\""},
        {"a header-only NPC lump",
         with([&](ArchiveWriter& a) { a.addLump("SAMPLE.N09", fixture::bsaveHeader()); }),
         "lump-bytes *.N09 size 7"},
        {"both forms of door links",
         with([&](ArchiveWriter& a) { a.addLump("0.D", fixture::filled(2007, 1)); }),
         "lump \"0.D\""},
        {"a negative size", fixture::concat({header("SAMPLE.ITM", -5), game}),
         "lump \"SAMPLE.ITM\" size -5"},
        {"an oversized size", fixture::concat({game, header("SAMPLE.SAY", 1 << 30), {1, 2}}),
         "size 1073741824"},
        {"a partial record", fixture::oneLump("GAME.DT0", heroes), "lump-bytes *.DT0 size 637\n"},
        {"unknown lumps with any bytes in their names", with([&](ArchiveWriter& a) {
             // The name's bytes are 01 22 71 ff. Control bytes and a quote cannot stand in a
             // quoted name, so the case expects it in hexadecimal, beginning with 0122. The other
             // two names are empty and one that looks like a pattern.
             a.addLump(std::string("\x01\"q\xff"), Bytes{1});
             a.addLump("", Bytes{2});
             a.addLump("*.GEN", Bytes{});
         }),
         "lump-hex 0122"},
        {"lumps out of the build's order",
         fixture::concat({fixture::oneLump("README", {'h', 'i'}), game}), "layout\n  raw 0\n"},
        {"an empty file", Bytes(), ""},
    };
}

class TroubledArchive : public testing::TestWithParam<Troubled> {};

TEST_P(TroubledArchive, ComesBackByteForByte) {
    RoundTrip trip = roundTrip(GetParam().archive);
    ASSERT_TRUE(trip.exported) << trip.refusal;
    // An empty expected piece is found in any text, so for the empty archive this asks only that
    // carried.txt exists.
    EXPECT_NE(trip.tree.at("carried.txt").find(GetParam().carried), std::string::npos)
        << trip.tree.at("carried.txt");
}

INSTANTIATE_TEST_SUITE_P(Problems, TroubledArchive, testing::ValuesIn(troubledArchives()));

// roundTrip rebuilds under the output name OTHER, so the bytes can only match if the sources
// themselves record QUEST. The missing "layout" shows that lumps already in the build's order need
// no record of it.
TEST(ExportRoundTrip, TheSourcesSayTheArchivesLumpPrefix) {
    ArchiveWriter archive;
    RPG rpg;
    buildSampleGame(rpg);
    addGame(archive, rpg, "QUEST");
    RoundTrip trip = roundTrip(archive.bytes());
    ASSERT_TRUE(trip.exported) << trip.refusal;
    EXPECT_NE(trip.tree.at("game.txt").find("\nlump-prefix QUEST\n"), std::string::npos);
    EXPECT_EQ(trip.tree.at("carried.txt").find("layout"), std::string::npos);
}

// Bytes the loader reads past without keeping them (a tail after the record, headers it skips)
// come back too, as patches of the lumps the build writes.
TEST(ExportRoundTrip, BytesTheLoaderSkipsComeBack) {
    RPG rpg;
    buildSampleGame(rpg);
    // The written general data is 1007 bytes, so the byte appended below sits at offset 1007 and
    // makes the size 1008. In the expected patches the offsets are decimal and the bytes
    // hexadecimal: "1 12" is 0x12 at offset 1.
    Bytes general = fixture::written([&](Lump& lump) { lump << rpg.general; });
    general[1] = 0x12; // the BSAVE header's segment
    general.push_back(0x42);
    ArchiveWriter archive;
    archive.addLump("GAME.GEN", general);
    RoundTrip trip = roundTrip(archive.bytes());
    ASSERT_TRUE(trip.exported) << trip.refusal;
    EXPECT_NE(trip.tree.at("carried.txt").find("lump-bytes *.GEN size 1008\n  1 12\n  1007 42\n"),
              std::string::npos)
        << trip.tree.at("carried.txt");
}

// Round-trips every archive of a folder (each must come back or be refused with a reason);
// how many there were and how many came back. An archive of more than a thousand maps (one lump
// naming map 30000 makes them) takes seconds to export, minutes under the sanitizers, and is
// left to the tool's own runs.
std::pair<int, int> roundTripsIn(const std::filesystem::path& folder) {
    constexpr unsigned maxMaps = 1000;
    int exported = 0;
    int skipped = 0;
    int files = filesIn(folder, [&](const Bytes& archive) {
        // Needs a full load just to count the maps. A skipped archive still counts as a file, so
        // 30 files with 2 skipped and 5 refused would return {30, 23}.
        if (fixture::load(archive).rpg->maps.getSize() > maxMaps) {
            ++skipped;
            return;
        }
        exported += roundTrip(archive).exported ? 1 : 0;
    });
    // The properties go into gtest's report. The skipped count is not returned, so that report is
    // the only place where it appears.
    testing::Test::RecordProperty("files", files);
    testing::Test::RecordProperty("exported", exported);
    testing::Test::RecordProperty("skipped", skipped);
    return {files, exported};
}

TEST(ExportRoundTrip, TheLoadersFuzzCorpusComesBackOrIsRefused) {
    auto [files, exported] = roundTripsIn(RPGPLAY_LOADER_CORPUS);
    // Also catches a missing corpus folder, which counts as 0 files. The check on `exported`
    // catches an exporter that refuses everything, as refusals by themselves do not fail.
    EXPECT_GT(files, 0);
    EXPECT_GT(exported, 0);
}

TEST(ExportRoundTrip, TheArchivesOfTheLoaderAndInspectorTestsComeBackOrAreRefused) {
    auto [files, exported] = roundTripsIn(RPGPLAY_RECORDED_ARCHIVES);
    EXPECT_GT(files, 20) << "the archives of the loader and inspector tests were not recorded";
    EXPECT_GT(exported, 0);
}

// Tests the comparison that roundTrip relies on: if firstDifference returned an empty text for
// unequal databases, its check there would prove nothing.
TEST(DatabaseComparison, NamesTheFirstPartThatDiffers) {
    auto a = fixture::load(sampleArchive());
    auto b = fixture::load(sampleArchive());
    EXPECT_EQ(firstDifference(*a.rpg, *b.rpg), "");
    b.rpg->heroes[0]->numbersAfterPalette[0] = 5;
    EXPECT_EQ(firstDifference(*a.rpg, *b.rpg), "hero 0 differs at byte 42");
    // Undoes the first change, because only one difference is named and the hero's could otherwise
    // hide the map's.
    b.rpg->heroes[0]->numbersAfterPalette[0] = a.rpg->heroes[0]->numbersAfterPalette[0];
    b.rpg->maps.at(1)->npcs.push_back(std::make_unique<NPC>());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(firstDifference(*a.rpg, *b.rpg).rfind("map 1 npc: ", 0), 0u);
}

} // namespace
