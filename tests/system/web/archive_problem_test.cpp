// What the web page says below the window's notice about an archive that gives nothing to play.

#include "data/archive_writer.hpp"
#include "ui/web/archive_problem.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Runs the bytes through the same lump type the page's check takes, without a file on disk.
std::string detailOf(Bytes bytes) {
    Lump lump = Lump::fromBytes(std::move(bytes));
    return archiveProblemDetail(lump);
}

// General data ("GAME.GEN": 9 bytes of name, 4 of size, 1007 of data) at offset 0, then a
// second lump at offset 1020.
Bytes gameLumps(const std::string& second, std::size_t secondSize) {
    ArchiveWriter archive;
    archive.addLump("GAME.GEN", Bytes(1007, 0));
    archive.addLump(second, Bytes(secondSize, 0));
    return archive.bytes();
}

// Keeps the first `size` bytes, as a broken-off download would; a larger size would pad with zeros
// instead.
Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

TEST(ArchiveProblem, SaysWhatIsWrongWithTheFile) {
    const Bytes noMap = gameLumps("GAME.MAS", 768);
    ArchiveWriter unknown;
    // 7 bytes of name with its terminator, 4 of size and 10 of data make the 21 bytes expected
    // below.
    unknown.addLump("README", Bytes(10, 'x'));
    ArchiveWriter escaped;
    escaped.addLump("GAME.GEN", Bytes(1007, 0));
    // This name is as long as GAME.MAS, so the same cut at 1107 fits; the message must show the
    // escape byte as text.
    escaped.addLump("\x1b[2J.MAS", Bytes(768, 0));
    Bytes random(2048);
    // A fixed seed gives the same bytes on every run, so the expected message stays stable.
    unsigned seed = 7;
    for (unsigned char& byte : random) {
        seed = seed * 1103515245 + 12345;
        byte = static_cast<unsigned char>(seed >> 16);
    }
    // 100 letters and a terminator: the 101 bytes the message counts from offset 1020.
    Bytes longName(100, 'A');
    longName.push_back(0);
    // The second lump's header takes 13 bytes from 1020, so its data starts at 1033 and a cut at
    // 1107 leaves 74 of 768 bytes. Cuts at 1031 and 1024 fall inside the size and the name.
    const struct {
        const char* what;
        Bytes archive;
        std::string detail;
    } cases[] = {
        {"empty", {}, "the file is empty (0 bytes)"},
        {"random bytes", random,
         "this is not a game archive: no lump of a game could be read from its 2048 bytes"},
        {"only lumps no game has", unknown.bytes(),
         "this is not a game archive: no lump of a game could be read from its 21 bytes"},
        {"cut in a lump's data", cut(noMap, 1107),
         "the archive is cut short: lump \"GAME.MAS\" at offset 1020 should hold 768 bytes, but "
         "the file ends after 74 of them"},
        {"cut in a lump's size", cut(noMap, 1020 + 9 + 2),
         "the archive is cut short: the file ends inside the header of lump \"GAME.MAS\" at "
         "offset 1020"},
        {"cut in a lump's name", cut(noMap, 1020 + 4),
         "the archive is cut short: the file ends inside the name of the lump at offset 1020"},
        {"a name no header has room for",
         [&] {
             // Drops the second lump whole, so the overlong name begins exactly where a lump
             // header is due.
             Bytes bytes = cut(noMap, 1020);
             bytes.insert(bytes.end(), longName.begin(), longName.end());
             return bytes;
         }(),
         "the archive is damaged: no lump can be read at offset 1020, 101 bytes before its end"},
        {"a name with control bytes", cut(escaped.bytes(), 1107),
         "the archive is cut short: lump \"\\x1B[2J.MAS\" at offset 1020 should hold 768 bytes, "
         "but the file ends after 74 of them"},
        {"a game without maps", noMap, "its 2 lumps read whole, but none of them belongs to a map"},
        {"a game with a map", gameLumps(mapLumpName("GAME", 'T', 0), 20), ""},
    };
    // EXPECT rather than ASSERT, so one wrong message does not hide the results of the later
    // cases.
    for (const auto& c : cases) {
        EXPECT_EQ(detailOf(c.archive), c.detail) << c.what;
    }
}

} // namespace
