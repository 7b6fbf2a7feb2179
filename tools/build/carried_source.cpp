#include "carried_source.hpp"

#include "data/archive_writer.hpp"
#include "data/dispatch.hpp"
#include "io/file_read.hpp"
#include "keyword_table.hpp"
#include "source_parsers.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The bytes the hex digits of `text` spell, added to `bytes`.
void appendHex(const SourceLine& line, const std::string& text, RecordPart::Bytes& bytes) {
    if (text.size() % 2 != 0) {
        line.fail("'" + text + "' is not an even number of hex digits");
    }
    const std::size_t start = bytes.size();
    bytes.resize(start + text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = hexDigit(text[i]);
        int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            line.fail("'" + text + "' is not hex digits");
        }
        bytes[start + i / 2] = static_cast<unsigned char>(high * 16 + low);
    }
}

RecordPart::Bytes hexBytes(const SourceLine& line, const std::string& text) {
    RecordPart::Bytes bytes;
    appendHex(line, text, bytes);
    return bytes;
}

// A carried block as it is read: the game it adds to, its rows, and the folder of the file it is
// in, where the files its rows name are.
struct CarriedInput {
    GameBuild& game;
    SourceCursor& cursor;
    const std::filesystem::path& folder;
};

// A lump's or the tail's bytes may come from files of at most this size each, a record's from
// one of at most maxCarriedImage.
constexpr std::uint64_t carriedFileLimit = sourceFileLimit;

const char* const rowUsage = "OFFSET HEX, or OFFSET file PATH";

// The offset of a row "OFFSET HEX" or "OFFSET file PATH", at most `high`.
std::size_t rowOffset(const SourceLine& row, int high) {
    checkWordCount(row, rowUsage, 2, 3, nullptr);
    return static_cast<std::size_t>(row.number(0, 0, high));
}

// The file a row "OFFSET file PATH" names, as the file holds it (megabytes of pixels need no
// text). The file is read through the sources' folder, so it lies inside it, and is refused when
// larger than `limit` or named by a row before.
std::shared_ptr<const std::string> rowFile(const CarriedInput& in, const SourceLine& row,
                                           std::uint64_t limit) {
    if (row.word(1) != "file") {
        row.failAt(1, "expected 'file PATH', not '" + row.word(1) + "'");
    }
    const std::filesystem::path path = namedFile(in.folder, row, 2);
    if (!in.game.carriedFiles.insert(in.game.files->identity(path)).second) {
        row.failAt(2, row.word(2) + " already gives the bytes of another row");
    }
    SourceRead read = in.game.files->read(path, limit);
    if (!read.text) {
        row.failAt(2, row.word(2) + " " + read.problem);
    }
    in.game.sourceBytes += read.text->size();
    return read.text;
}

std::span<const unsigned char> bytesOf(const std::string& file) {
    return {reinterpret_cast<const unsigned char*>(file.data()), file.size()};
}

// The bytes of a row at `offset`: its hex digits, held, or the whole of the file it names, lent
// by the file's text, which `text` then keeps.
CarriedRun rowRun(const CarriedInput& in, const SourceLine& row, std::size_t offset,
                  std::uint64_t limit, std::shared_ptr<const std::string>& text) {
    if (row.words.size() == 2) {
        RecordPart::Bytes bytes;
        appendHex(row, row.word(1), bytes);
        return {offset, std::move(bytes)};
    }
    text = rowFile(in, row, limit);
    return {offset, bytesOf(*text)};
}

// The bytes of a row added to `bytes`.
void appendRowBytes(const CarriedInput& in, const SourceLine& row, std::uint64_t limit,
                    RecordPart::Bytes& bytes) {
    std::shared_ptr<const std::string> text;
    const CarriedRun run = rowRun(in, row, 0, limit, text);
    bytes.insert(bytes.end(), run.bytes().begin(), run.bytes().end());
}

// Rows up to the next keyword, each setting bytes at its offset. A file's bytes are lent by its
// text, which the build keeps until it has written the archive.
std::vector<CarriedRun> readRuns(const CarriedInput& in) {
    std::vector<CarriedRun> runs;
    while (moreInBlock(in.cursor)) {
        const SourceLine& row = in.cursor.take();
        const std::size_t offset = rowOffset(row, static_cast<int>(maxCarriedImage - 1));
        std::shared_ptr<const std::string> text;
        runs.push_back(rowRun(in, row, offset, maxCarriedImage, text));
        if (text) {
            in.game.texts.push_back(std::move(text));
        }
    }
    return runs;
}

const RecordPart& partNamed(const SourceLine& line) {
    const RecordPart* part = findRecordPart(line.word(1));
    if (!part) {
        std::string known;
        for (const RecordPart& p : recordParts()) {
            known += (known.empty() ? "" : ", ") + std::string(p.name);
        }
        line.fail("'" + line.word(1) + "' is no record part (" + known + ")");
    }
    return *part;
}

// The rows of a carried lump or the tail: its bytes from the first on, each row going on where
// the one before it stopped, so that the data is never larger than its rows.
RecordPart::Bytes rawBytes(const CarriedInput& in) {
    RecordPart::Bytes data;
    // Room for all of the hex rows at once: a block may hold megabytes.
    std::size_t bytes = 0;
    for (SourceCursor ahead = in.cursor; moreInBlock(ahead);) {
        const SourceLine& row = ahead.take();
        bytes += row.words.size() == 2 ? row.words[1].size() / 2 : 0;
    }
    data.reserve(bytes);
    while (moreInBlock(in.cursor)) {
        const SourceLine& row = in.cursor.take();
        if (rowOffset(row, INT32_MAX) != data.size()) {
            row.fail("the bytes go on at " + std::to_string(data.size()) + ", not at " +
                     row.word(0));
        }
        appendRowBytes(in, row, carriedFileLimit, data);
    }
    return data;
}

// "size N" at word `at` of the line, when the line is longer.
std::optional<int> sizeWords(const SourceLine& line, std::size_t at, const char* usage, int low,
                             int high) {
    if (line.words.size() <= at) {
        return std::nullopt;
    }
    checkWordCount(line, usage, at + 2, at + 2, nullptr);
    if (line.word(at) != "size") {
        line.fail("expected 'size N', not '" + line.word(at) + "'");
    }
    return line.number(at + 1, low, high);
}

void readLayout(const CarriedInput& in, const SourceLine& line) {
    if (in.game.carried.layout) {
        line.fail("the archive has one layout");
    }
    std::vector<LayoutRow>& rows = in.game.carried.layout.emplace();
    while (moreInBlock(in.cursor)) {
        const SourceLine& row = in.cursor.take();
        if (row.words.size() == 2 && row.word(0) == "raw") {
            rows.push_back({{}, static_cast<std::size_t>(row.number(1, 0, INT32_MAX))});
            continue;
        }
        checkWordCount(row, "KEY, or raw N", 1, 1, nullptr);
        rows.push_back({row.word(0), std::nullopt});
    }
}

// Bytes one more record of `part` (as a count line adds it, all zeros) brings to the archive,
// measured by writing a small game with it and without it: what the writer makes of a record can
// be far more than its image (an empty tileset is still a whole picture).
std::uint64_t newRecordBytes(const RecordPart& part) {
    static const std::map<std::string_view, std::uint64_t> sizes = [] {
        auto archiveBytes = [](const RecordPart* grown) {
            RPG game;
            findRecordPart("map")->resize(game, 0, 1);
            if (grown) {
                grown->resize(game, 0, grown->count(game, 0) + 1);
            }
            ArchiveWriter archive;
            addGame(archive, game, "SIZE");
            return static_cast<std::uint64_t>(archive.bytes().size());
        };
        const std::uint64_t base = archiveBytes(nullptr);
        std::map<std::string_view, std::uint64_t> found;
        for (const RecordPart& p : recordParts()) {
            std::uint64_t grown = archiveBytes(&p);
            found[p.name] = std::max<std::uint64_t>(grown > base ? grown - base : 0, 1);
        }
        return found;
    }();
    return sizes.at(part.name);
}

// Bytes the rows write, and the length of what they cover from offset 0.
std::pair<std::uint64_t, std::uint64_t> rowExtent(const std::vector<CarriedRun>& runs) {
    std::uint64_t written = 0;
    std::uint64_t end = 0;
    for (const CarriedRun& run : runs) {
        written += run.bytes().size();
        end = std::max<std::uint64_t>(end, run.offset + run.bytes().size());
    }
    return {written, end};
}

// Charges what a size and the rows leave to zeros: a record or lump of `size` bytes (or as long
// as its rows reach) of which the rows write `written`.
void chargeUnwritten(GameBuild& game, const SourceLine& line, std::uint64_t size,
                     const std::vector<CarriedRun>& runs) {
    auto [written, end] = rowExtent(runs);
    std::uint64_t whole = std::max(size, end);
    game.chargeZeroFill(line.place, whole > written ? whole - written : 0);
}

// lump "NAME" [size N], lump-hex HEX [size N]: a lump no loader rule reads, and its rows.
void readRawLump(const CarriedInput& in, const SourceLine& line) {
    const std::string& key = line.word(0);
    RawLump lump{line.word(1), {}, {}};
    if (key == "lump-hex") {
        RecordPart::Bytes name = hexBytes(line, lump.name);
        lump.name.assign(name.begin(), name.end());
    }
    if (lump.name.size() > 79 || lump.name.find('\0') != std::string::npos) {
        line.fail("a lump name has at most 79 characters, none of them NUL");
    }
    const char* usage = key == "lump" ? "lump \"NAME\" [size N]" : "lump-hex HEX [size N]";
    lump.declaredSize = sizeWords(line, 2, usage, INT32_MIN, INT32_MAX);
    lump.data = rawBytes(in);
    in.game.carried.lumps.push_back(std::move(lump));
}

// lumps: a run of whole lumps, headers and all, carried as one block of bytes.
void readLumps(const CarriedInput& in, const SourceLine&) {
    in.game.carried.lumps.push_back({"", rawBytes(in), {}, true});
}

void readTail(const CarriedInput& in, const SourceLine&) {
    RecordPart::Bytes bytes = rawBytes(in);
    if (in.game.carried.tail.empty()) {
        in.game.carried.tail = std::move(bytes); // megabytes, often
    } else {
        in.game.carried.tail.insert(in.game.carried.tail.end(), bytes.begin(), bytes.end());
    }
}

void readArchiveName(const CarriedInput& in, const SourceLine& line) {
    for (std::size_t i : {1u, 2u}) {
        if (line.word(i).size() > Archinym::lineCapacity) {
            line.fail("an archive name line has at most 79 characters");
        }
    }
    in.game.carried.archiveName = std::make_pair(line.word(1), line.word(2));
}

void readLumpBytes(const CarriedInput& in, const SourceLine& line) {
    LumpPatch patch{line.word(1), {}, {}};
    if (line.words.size() > 2) {
        checkWordCount(line, "lump-bytes KEY [size N]", 4, 4, nullptr);
        if (line.word(2) != "size") {
            line.fail("expected 'size N', not '" + line.word(2) + "'");
        }
        patch.size = static_cast<std::size_t>(line.number(3, 0, maxCarriedImage));
    }
    patch.runs = readRuns(in);
    chargeUnwritten(in.game, line, patch.size.value_or(0), patch.runs);
    in.game.carried.patches.push_back(std::move(patch));
}

// The part a count or carry line names, its map for a per-map part, and the next word's place.
struct PartWords {
    const RecordPart& part;
    int map = 0;
    std::size_t next = 2;
};

PartWords partWords(const SourceLine& line) {
    PartWords words{partNamed(line)};
    if (words.part.perMap) {
        words.map = line.number(words.next++, 0, maxMapNumber);
    }
    return words;
}

void readCount(const CarriedInput& in, const SourceLine& line) {
    const PartWords words = partWords(line);
    checkWordCount(line, "count PART [MAP] N", words.next + 1, words.next + 1, nullptr);
    auto count = static_cast<std::size_t>(line.number(words.next, 0, maxCarriedCount));
    in.game.chargeZeroFill(line.place, count * newRecordBytes(words.part));
    in.game.carried.counts.push_back({&words.part, words.map, count});
}

void readCarry(const CarriedInput& in, const SourceLine& line) {
    const PartWords words = partWords(line);
    std::size_t at = words.next;
    CarriedRecord record{&words.part, words.map, 0, {}, {}};
    if (words.part.indexed) {
        record.index = static_cast<std::size_t>(line.number(at++, 0, maxCarriedCount - 1));
    }
    if (line.words.size() > at) {
        checkWordCount(line, "carry PART [MAP] [INDEX] [size N]", at + 2, at + 2, nullptr);
        if (line.word(at) != "size") {
            line.fail("expected 'size N', not '" + line.word(at) + "'");
        }
        record.size = static_cast<std::size_t>(line.number(at + 1, 0, maxCarriedImage));
    }
    record.runs = readRuns(in);
    if (record.size) {
        chargeUnwritten(in.game, line, *record.size, record.runs);
    }
    in.game.carried.records.push_back(std::move(record));
}

// The carried keywords and their readers; the top-level table checks their word counts.
struct CarriedKeyword {
    const char* word;
    void (*read)(const CarriedInput& in, const SourceLine& line);
};

constexpr CarriedKeyword carriedKeywords[] = {
    {"lump", readRawLump},         {"lump-hex", readRawLump},
    {"lumps", readLumps},          {"tail", readTail},
    {"layout", readLayout},        {"archive-name", readArchiveName},
    {"lump-bytes", readLumpBytes}, {"count", readCount},
    {"carry", readCarry},
};

} // namespace

void readCarried(GameBuild& game, SourceCursor& cursor, const SourceLine& line,
                 const std::filesystem::path& folder) {
    const CarriedInput in{game, cursor, folder};
    for (const CarriedKeyword& keyword : carriedKeywords) {
        if (line.word(0) == keyword.word) {
            keyword.read(in, line);
            return;
        }
    }
    line.fail("unknown carried keyword '" + line.word(0) + "'");
}

std::vector<bool> backdropsGivenWhole(const CarriedParts& carried) {
    const RecordPart* backdrops = findRecordPart("backdrop");
    std::vector<bool> given;
    // Last to first, so that what stays is said by each backdrop's first record.
    for (auto record = carried.records.rbegin(); record != carried.records.rend(); ++record) {
        if (record->part != backdrops) {
            continue;
        }
        if (record->index >= given.size()) {
            given.resize(record->index + 1, false);
        }
        given[record->index] = givesEveryByte(*record, Backdrop::byteCount);
    }
    return given;
}
