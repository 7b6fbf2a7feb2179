#include "export_game.hpp"

#include "cli/command_line.hpp"

#include "archive_build.hpp"
#include "archive_lumps.hpp"
#include "data/carried_parts.hpp"
#include "data/game_file.hpp"
#include "data/loader.hpp"
#include "data/record_parts.hpp"
#include "data/rpg.hpp"
#include "export_folder.hpp"
#include "game_sources.hpp"
#include "inspect_archive.hpp"
#include "io/lump_header.hpp"
#include "io/parallel_for.hpp"
#include "io/printable.hpp"
#include "lump_rules.hpp"
#include "proof_memory.hpp"
#include "text_report.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using Bytes = RecordPart::Bytes;

// Takes no note of the lumps, and keeps the loader from listing unknown ones on standard output.
class Quiet : public LoadObserver {
  public:
    void lumpLoaded(const LumpReport&) override {}
    bool listsUnknownLumps() const override { return true; }
};

// The database of archive bytes, read where they lie (they outlive the load).
std::unique_ptr<RPG> load(std::span<const unsigned char> bytes, LoadObserver* observer = nullptr) {
    auto rpg = std::make_unique<RPG>();
    Lump lump = Lump::lending(bytes);
    Quiet quiet;
    loadArchive(lump, *rpg, observer ? observer : &quiet);
    return rpg;
}

// What the proof compares the rebuilt archive with, taken from the archive first: the hash and
// length of what the inspector says of the game, and the print of the loader's database. Only
// one database or inspection is held at a time.
struct Expected {
    std::pair<std::size_t, std::size_t> description;
    std::vector<std::uint64_t> print;
    // The same of what the inspector finds in the database alone, when the build's database is
    // kept for the second check.
    std::optional<std::pair<std::size_t, std::size_t>> databaseDescription;
};

// What the inspector's reports call the archive: the same for the archive and its rebuilt copy.
constexpr const char* reportName = "archive";

// Hashes what is written from the first "\nSummary\n" on, keeping none of it.
class SummaryHash : public std::streambuf {
  public:
    std::pair<std::size_t, std::size_t> value() const { return {hash, length}; }

  protected:
    int overflow(int c) override {
        if (c != traits_type::eof()) {
            const char byte = traits_type::to_char_type(c);
            xsputn(&byte, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize n) override {
        std::string_view more(text, static_cast<std::size_t>(n));
        if (!found) {
            // What comes before the summary is short: the report's lump listing is left out.
            head.append(more);
            std::size_t at = head.find(marker);
            if (at == std::string::npos) {
                return n;
            }
            found = true;
            more = std::string_view(head).substr(at);
        }
        for (char c : more) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
        length += more.size();
        return n;
    }

  private:
    static constexpr std::string_view marker = "\nSummary\n";
    std::string head;
    bool found = false;
    std::size_t hash = 0xcbf29ce484222325ULL;
    std::size_t length = 0;
};

// The inspector's report without its lump listing (what the game is, not how it is laid out), as
// its hash and length; `inspection` lists no lumps (an archive of many lists megabytes of them).
std::pair<std::size_t, std::size_t> described(const Inspection& inspection) {
    SummaryHash hash;
    std::ostream text(&hash);
    writeTextReport(text, inspection);
    return hash.value();
}

// The same of archive bytes, read where they lie.
std::pair<std::size_t, std::size_t> described(std::span<const unsigned char> archive) {
    Inspection inspection = inspectBytes(archive, reportName);
    inspection.lumps = {};
    return described(inspection);
}

// Builds the sources of `tree` into archive bytes, in memory; `expected` is the size it should
// have. What the build wrote them from is kept in `database` when given.
bool buildTree(const SourceTree& tree, Bytes& archive, std::string* error, std::size_t expected = 0,
               std::unique_ptr<RPG>* database = nullptr) {
    archive = Bytes(); // an earlier build's bytes and database are not kept through this one
    if (database) {
        database->reset();
    }
    auto made = std::make_unique<RPG>();
    ArchiveWriter writer;
    writer.reserve(expected);
    // The sources say their lump prefix: the name given here is never used.
    if (!compileInto(MemoryFolder(tree), "", "GAME", *made, &writer, error)) {
        return false;
    }
    archive = writer.takeBytes();
    if (database) {
        *database = std::move(made);
    }
    return true;
}

// carried.txt: the counts and bytes that make `built` (the database the other sources give) the
// same as `wanted`, applied to `built` as they are found, and the lumps no rule reads.
class CarriedWriter {
  public:
    // `nameSaid`: game.txt gives the archive name, so that part is carried only if it differs.
    // `unsaid`: the backdrops whose words differ from them in most pixels (writeGameSources).
    CarriedWriter(RPG& wanted, RPG& built, bool nameSaid, const std::vector<bool>& unsaid,
                  CarriedBytes& out)
        : wanted(wanted), built(built), nameSaid(nameSaid), unsaid(unsaid), out(out),
          text(out.text) {}

    // The count and carry blocks, in the order of the parts, for the maps of the sources; then
    // those of each map beyond them, map by map. A map beyond the sources is let go of in both
    // databases once it is carried: a game of thousands of maps is not held twice.
    void run() {
        const unsigned sourceMaps = built.maps.getSize();
        for (const RecordPart& part : recordParts()) {
            if (!part.perMap) {
                carryPart(part, 0);
                continue;
            }
            for (unsigned m = 0; m < sourceMaps && m < wanted.maps.getSize(); ++m) {
                carryMap(part, m);
            }
        }
        for (unsigned m = sourceMaps; m < wanted.maps.getSize(); ++m) {
            if (!wanted.maps.described(m) && !built.maps.described(m)) {
                continue;
            }
            for (const RecordPart& part : recordParts()) {
                if (part.perMap) {
                    carryMap(part, m);
                }
            }
            wanted.maps.maps[m].reset();
            if (m < built.maps.maps.size()) {
                built.maps.maps[m].reset();
            }
            mapsLetGo = true;
        }
    }

    // Whether maps beyond the sources were let go of: the databases no longer hold them.
    bool letGoOfMaps() const { return mapsLetGo; }
    // The first record the carried lines do not give back (empty when they all do).
    const std::string& firstFailure() const { return failure; }

  private:
    void carryMap(const RecordPart& part, unsigned m) {
        // Numbers without a map in either are empty in both; asking would make them.
        if (wanted.maps.described(m) || built.maps.described(m)) {
            carryPart(part, static_cast<int>(m));
        }
    }

    std::string address(const RecordPart& part, int map, std::size_t index) const {
        std::string out(part.name);
        if (part.perMap) {
            out += " " + std::to_string(map);
        }
        if (part.indexed) {
            out += " " + std::to_string(index);
        }
        return out;
    }

    // What the comparison finds of a record whose image is its own bytes rearranged, compared
    // as they stand: the same, or most of them differ (all are given, as the archive's image).
    struct OwnBytes {
        bool same = false;
        bool every = false;
        Bytes want;
        std::string file; // all are given, as a file of their own: its bytes, made side by side
    };

    // A backdrop its words leave mostly unsaid is not compared: most of its pixels differ.
    OwnBytes compareOwn(const RecordPart& part, int map, std::size_t i) const {
        OwnBytes found;
        const bool mostDiffer = part.name == "backdrop" && i < unsaid.size() && unsaid[i];
        const std::span<const unsigned char> theirs = part.contents(wanted, map, i);
        const std::span<const unsigned char> ours = part.contents(built, map, i);
        found.same =
            !mostDiffer && std::equal(theirs.begin(), theirs.end(), ours.begin(), ours.end());
        // Differing bytes are counted alike in the image, which only rearranges them.
        if (!found.same && theirs.size() == ours.size() &&
            (mostDiffer || runsAreEveryByte(theirs, ours))) {
            found.every = true;
            found.want = part.encode(wanted, map, i);
            if (CarriedBytes::oneFile(found.want.size())) {
                found.file.assign(reinterpret_cast<const char*>(found.want.data()),
                                  found.want.size());
                found.want = Bytes();
            }
        }
        return found;
    }

    // Whether record `i` of `part` must be carried: then its bytes in the archive (`want`), the
    // runs that give them over what the other sources make, and whether its size differs.
    // `own`, for a record of its own bytes, is what compareOwn found: when they are the same,
    // or all are given, the other sources' record is not encoded.
    bool differs(const RecordPart& part, int map, std::size_t i, bool whole, OwnBytes* own,
                 Bytes& want, std::vector<ByteRun>& runs, bool& resized) {
        if (own && own->same) {
            return false;
        }
        if (own && own->every) {
            want = std::move(own->want);
            runs = wholeRows(want.size());
            return true;
        }
        want = part.encode(wanted, map, i);
        Bytes have = part.encode(built, map, i);
        if (want == have && !whole) {
            return false;
        }
        resized = want.size() != have.size();
        have.resize(want.size(), 0);
        runs = carriedRuns(want, have, whole);
        return true;
    }

    void carryPart(const RecordPart& part, int map) {
        std::size_t count = part.count(wanted, map);
        if (std::size_t said = part.count(built, map); said != count) {
            text += "\n# The other sources make " + std::to_string(said) +
                    " of these; the archive " + "holds " + std::to_string(count) + ".\ncount " +
                    std::string(part.name) + (part.perMap ? " " + std::to_string(map) : "") + " " +
                    std::to_string(count) + "\n";
            part.resize(built, map, count);
            if (failure.empty() && part.count(built, map) != count) {
                failure = std::string(part.name) + (part.perMap ? " " + std::to_string(map) : "");
            }
        }
        const bool whole = part.whole && !nameSaid;
        // Records of their own bytes (megabytes of backdrops at times) are compared, encoded and
        // applied side by side, a few megabytes of them at a time.
        const bool ownBytes = part.contents && !whole && count > 0;
        const std::size_t recordBytes = ownBytes ? part.contents(wanted, map, 0).size() : 0;
        const std::size_t chunk =
            ownBytes
                ? std::max<std::size_t>(1, ownChunkBytes / std::max<std::size_t>(recordBytes, 1))
                : 1;
        for (std::size_t first = 0; first < count; first += chunk) {
            const std::size_t end = std::min(count, first + chunk);
            std::vector<OwnBytes> own(ownBytes ? end - first : 0);
            forEachIndex(own.size(), 2 * own.size() * recordBytes,
                         [&](std::size_t k) { own[k] = compareOwn(part, map, first + k); });
            // A record given whole by its own bytes is not applied to the other sources'
            // database: nothing reads its pixels after this, and it cannot fail to apply to a
            // record that exists (the count is the archive's now).
            std::vector<CarriedRecord> records;
            for (std::size_t i = first; i < end; ++i) {
                OwnBytes* found = ownBytes ? &own[i - first] : nullptr;
                if (found && found->every && !found->file.empty()) {
                    text += blockHeader(address(part, map, i), AllBytes);
                    out.addFile(std::move(found->file), address(part, map, i));
                    continue;
                }
                const bool every = found && found->every;
                std::optional<CarriedRecord> record = carriedRecord(part, map, i, whole, found);
                if (record && !every) {
                    records.push_back(std::move(*record));
                }
            }
            // Applied as the build will apply them. Whether the build then writes these very
            // bytes is for the comparison of the whole rebuilt archive to say.
            std::size_t failed = 0;
            if (!applyCarriedRecords(built, records, &failed).empty() && failure.empty()) {
                failure = address(part, map, records[failed].index);
            }
        }
    }

    enum Given { Whole, AllBytes, SomeBytes };

    // A carry block's comment and first line, for the record at `address`.
    static std::string blockHeader(const std::string& address, Given given,
                                   std::optional<std::size_t> size = std::nullopt) {
        static const char* const why[] = {
            ": given whole, as the archive holds it.",
            ": all of its bytes, as the archive holds them (most are not what the other sources "
            "give).",
            ": the bytes the other sources do not give."};
        return "\n# " + address + why[given] + "\ncarry " + address +
               (size ? " size " + std::to_string(*size) : "") + "\n";
    }

    // The carry block of record `i`, added to the text, when the record must be carried.
    std::optional<CarriedRecord> carriedRecord(const RecordPart& part, int map, std::size_t i,
                                               bool whole, OwnBytes* own) {
        Bytes want;
        std::vector<ByteRun> runs;
        bool resized = false;
        if (!differs(part, map, i, whole, own, want, runs, resized)) {
            return std::nullopt;
        }
        CarriedRecord record{&part, map, i, {}, {}};
        const bool all = !whole && runs.size() > 1 && coversEveryByte(runs, want.size());
        std::optional<std::size_t> size;
        if (resized || whole) {
            record.size = want.size();
            size = want.size();
        }
        text += blockHeader(address(part, map, i),
                            whole ? Whole
                            : all ? AllBytes
                                  : SomeBytes,
                            size);
        out.addRows(want, runs, address(part, map, i));
        // The same bytes as the build reads them from the rows; rows of every byte are the
        // record itself.
        if (whole || all) {
            record.runs.emplace_back(0, std::move(want));
        } else {
            for (const ByteRun& run : runs) {
                auto from = want.begin() + static_cast<std::ptrdiff_t>(run.offset);
                record.runs.emplace_back(
                    run.offset, Bytes(from, from + static_cast<std::ptrdiff_t>(run.length)));
            }
        }
        return record;
    }

    static constexpr std::size_t ownChunkBytes = std::size_t{4} << 20;

    RPG& wanted;
    RPG& built;
    bool nameSaid;
    const std::vector<bool>& unsaid;
    CarriedBytes& out;
    std::string& text;
    bool mapsLetGo = false;
    std::string failure;
};

ExportResult refuse(std::string message) {
    ExportResult result;
    result.message = std::move(message);
    return result;
}

// The data of each written lump of `rebuilt`, which the build wrote by the layout of `archive`
// (a carried one stands for itself): empty when its lumps are not those of the archive, by name
// and in order.
std::optional<std::vector<std::span<const unsigned char>>>
rebuiltLumps(std::span<const unsigned char> rebuilt, const ArchiveLumps& archive) {
    std::vector<std::span<const unsigned char>> data;
    std::size_t at = 0;
    for (const ArchiveLump& lump : archive.lumps) {
        if (lump.carried()) {
            if (rebuilt.size() - at < lump.bytes.size()) {
                return std::nullopt;
            }
            data.push_back(rebuilt.subspan(at, lump.bytes.size()));
            at += lump.bytes.size();
            continue;
        }
        const std::optional<LumpHeader> header = parseLumpHeader(rebuilt, at);
        if (!header || header->sizeCut || header->name != lump.name || header->declaredSize < 0) {
            return std::nullopt;
        }
        at += header->bytes();
        const auto length = static_cast<std::size_t>(header->declaredSize);
        if (rebuilt.size() - at < length) {
            return std::nullopt;
        }
        data.push_back(rebuilt.subspan(at, length));
        at += length;
    }
    if (rebuilt.size() - at != archive.tail.size()) {
        return std::nullopt; // lumps the archive does not have
    }
    return data;
}

// Patches that give each written lump of `rebuilt` the bytes it has in the archive (headers the
// loader skips, padding, tails of records, the size of a lump whose last record is cut), added to
// `text`; false when the lumps of `rebuilt` are not the archive's.
bool addLumpPatches(std::span<const unsigned char> rebuilt, const ArchiveLumps& archive,
                    const std::string& prefix, CarriedBytes& out) {
    std::string& text = out.text;
    auto data = rebuiltLumps(rebuilt, archive);
    if (!data) {
        return false;
    }
    for (std::size_t i = 0; i < archive.lumps.size(); ++i) {
        const ArchiveLump& lump = archive.lumps[i];
        std::span<const unsigned char> theirs = (*data)[i];
        if (lump.carried() || sameBytes(lump.data, theirs)) {
            continue;
        }
        text += "\n# The bytes of " + std::string(lump.name) + " (at byte " +
                std::to_string(lump.offset) + ") that no record keeps.\n" + "lump-bytes " +
                sourceWord(patchKey(std::string(lump.name), prefix));
        if (lump.data.size() != theirs.size()) {
            text += " size " + std::to_string(lump.data.size());
        }
        Bytes base(theirs.begin(), theirs.end());
        base.resize(lump.data.size(), 0);
        text += "\n";
        out.addRows(lump.data, carriedRuns(lump.data, base, false),
                    "bytes-" + std::string(lump.name));
    }
    return true;
}

// Whether the build, without a layout, would write the archive's written lumps and no other:
// they stand in its order, the carried ones after them, and every lump it would add is one its
// codec writes nothing for.
bool buildOrderFits(RPG& built, const ArchiveLumps& archive, const std::string& prefix) {
    std::vector<GameLump> candidates = gameLumps(built, prefix);
    std::vector<std::string> order;
    order.reserve(candidates.size());
    for (const GameLump& lump : candidates) {
        order.push_back(lump.name);
    }
    if (!inBuildOrder(archive, order)) {
        return false;
    }
    std::set<std::string_view> present;
    for (const ArchiveLump& lump : archive.lumps) {
        if (!lump.carried()) {
            present.insert(lump.name);
        }
    }
    for (const GameLump& lump : candidates) {
        if (present.count(lump.name)) {
            continue;
        }
        // The tables of every map number (headers, names, door places) are written whenever
        // there are maps: said without writing them, which for high map numbers is megabytes.
        const RecordPart* part = findRecordPart(lump.kind->part);
        if (lump.map < 0 && part && part->perMap) {
            if (!built.maps.maps.empty()) {
                return false;
            }
            continue;
        }
        ArchiveWriter one;
        lump.kind->write(one, built, lump.name, lump.map);
        if (!one.bytes().empty()) {
            return false;
        }
    }
    return true;
}

// Whether carried.txt, with a layout row for each written lump, would hold far more lines than
// the archive has bytes to show for them (tens of thousands of tiny records or lumps): the build
// keeps every line, so such an archive is carried whole instead, a long row for each kilobyte.
bool tooManyLines(const std::string& carried, const ArchiveLumps& lumps, std::size_t bytes) {
    constexpr std::size_t bytesALine = 128;
    constexpr std::size_t freeLines = 20000;
    std::size_t lines = static_cast<std::size_t>(std::count(carried.begin(), carried.end(), '\n'));
    for (const ArchiveLump& lump : lumps.lumps) {
        lines += lump.carried() ? 0 : 1;
    }
    return lines > bytes / bytesALine + freeLines;
}

const char* const carriedHeader =
    "# What the other sources have no words for, as bytes (see FORMAT.md, \"Carried records\"):\n"
    "# counts and bytes of records, lumps carried whole, and where each lump stands.\n"
    "# rpgplay-build applies it last.\n";

// Whether the written lumps are the whole archive: no lump is carried, and nothing follows them.
bool writesEveryByte(const ArchiveLumps& lumps) {
    return lumps.tail.empty() && std::none_of(lumps.lumps.begin(), lumps.lumps.end(),
                                              [](const ArchiveLump& l) { return l.carried(); });
}

// The sources written, and the backdrops their words leave mostly unsaid (writeGameSources).
struct Words {
    SourceTree tree;
    std::vector<bool> unsaid;
};

// The words for the written lumps of `lumps`, the lump prefix among them, from their database
// `sound`: loaded here unless it is at hand (the archive's, when they are the whole archive).
Words writtenWords(const ArchiveLumps& lumps, std::unique_ptr<RPG>& sound,
                   const std::string& prefix, const ExportOptions& options) {
    if (!sound || !writesEveryByte(lumps)) {
        sound.reset();
        sound = load(writtenLumps(lumps));
    }
    Words words;
    words.tree = writeGameSources(*sound, options.pngPictures, &words.unsaid);
    std::string& game = words.tree["game.txt"];
    game.insert(game.find('\n') + 1, "lump-prefix " + sourceWord(prefix) + "\n");
    return words;
}

// carried.txt's counts and records: what makes the database the words build that of the
// written lumps, `sound`. Empty, or why they cannot be carried; `ownOrder` tells whether the
// build's own order of lumps may give the archive's. Unless the steps share, the archive the
// words build is kept in `trial`: when nothing is carried, it is the build of the sources.
std::string carryRecords(Words& words, CarriedBytes& bytes, const ArchiveLumps& lumps,
                         std::unique_ptr<RPG> sound, const std::string& prefix, std::size_t size,
                         bool share, bool& ownOrder, Bytes& trial) {
    SourceTree& tree = words.tree;
    const std::string& game = tree["game.txt"];
    const bool nameSaid = game.find("\narchive-name ") != std::string::npos;
    std::string error;
    if (!share) {
        sound.reset();
    }
    // What the build writes the archive from: the records are compared as their codecs write
    // them. A large archive's trial is not written (it is seldom the last build).
    auto built = std::make_unique<RPG>();
    ArchiveWriter writer;
    if (!compileInto(MemoryFolder(tree), "", "GAME", *built, share ? nullptr : &writer, &error)) {
        return "the sources written for it do not build: " + error;
    }
    trial = writer.takeBytes();
    if (!sound) {
        sound = load(writtenLumps(lumps));
    }
    CarriedWriter records(*sound, *built, nameSaid, words.unsaid, bytes);
    records.run();
    if (!records.firstFailure().empty()) {
        return "its " + records.firstFailure() + " cannot be carried into the sources";
    }
    if (tooManyLines(bytes.text, lumps, size)) {
        return "its words would take far more lines than its bytes";
    }
    sound.reset();
    giveBackFreedMemory(size);
    // Maps beyond the sources come from no order of the build's.
    ownOrder = !records.letGoOfMaps() && buildOrderFits(*built, lumps, prefix);
    return {};
}

// Builds the sources into `rebuilt` with the lumps where the archive has them: in the build's
// own order when `ownOrder` and that gives them, else by a layout, and with the bytes the
// loader skips patched in. Empty, or why the lumps cannot be placed. `built`, when not empty,
// is what the sources as they stand build in their own order. Empty only when `rebuilt` is the
// very bytes of `archive`.
std::string placeLumps(const SourceTree& tree, CarriedBytes& bytes, const ArchiveLumps& lumps,
                       const std::string& prefix, bool ownOrder,
                       std::span<const unsigned char> archive, Bytes& rebuilt, Bytes built,
                       bool keep, std::unique_ptr<RPG>& database) {
    const std::size_t size = archive.size();
    const std::string notTheSame = "rebuilt from the sources, it is not the same file";
    std::string error;
    for (bool layout : {false, true}) {
        if (!layout && !ownOrder) {
            continue;
        }
        if (layout) {
            addLayoutBlock(bytes.text, lumps, prefix);
        }
        if (!layout && !built.empty()) {
            rebuilt = std::move(built);
        } else if (!buildTree(tree, rebuilt, &error, size, keep ? &database : nullptr)) {
            return "the sources written for it do not build: " + error;
        }
        if (sameBytes(archive, rebuilt)) {
            return {}; // the very file: nothing to patch
        }
        const std::size_t unpatched = bytes.text.size();
        if (!addLumpPatches(rebuilt, lumps, prefix, bytes)) {
            continue; // the build's own order is not the archive's
        }
        if (bytes.text.size() == unpatched) {
            return notTheSame; // every lump is the archive's, and yet the file is not
        }
        if (!buildTree(tree, rebuilt, &error, size, keep ? &database : nullptr)) {
            return "the sources written for it do not build: " + error;
        }
        return sameBytes(archive, rebuilt) ? std::string() : notTheSame;
    }
    return "rebuilt from the sources, its lumps are not the archive's";
}

// The second check, on what the player and the inspector make of the rebuilt archive: empty
// when it is what they make of the archive. The bytes are the archive's, so what the inspector
// found in its lumps is found again; the database the build wrote them from is compared first,
// and where it differs (what reading leaves behind, such as where an animation stands) the
// rebuilt archive is loaded and inspected.
std::string checkedAgain(std::span<const unsigned char> archive, Bytes& rebuilt,
                         std::unique_ptr<RPG> built, const Expected& expected) {
    if (built && expected.databaseDescription && databasePrint(*built) == expected.print) {
        Inspection again;
        again.archive = reportName;
        inspectDatabase(*built, again);
        if (described(again) == *expected.databaseDescription) {
            return {};
        }
    }
    built.reset();
    {
        std::unique_ptr<RPG> again = load(rebuilt);
        if (databasePrint(*again) != expected.print) {
            if (std::string d = firstDifference(*load(archive), *again); !d.empty()) {
                return "rebuilt from the sources, its " + d;
            }
        }
    }
    giveBackFreedMemory(archive.size());
    if (described(rebuilt) != expected.description) {
        return "rebuilt from the sources, the inspector describes it differently";
    }
    return {};
}

// The sources of `archive` with the lumps that `lumps` marks carried kept as bytes, proven: they
// build the very same file. A message instead when they do not. `loaded` is what the loader
// made of the archive, when at hand.
ExportResult exportWith(std::span<const unsigned char> archive, ArchiveLumps lumps,
                        std::unique_ptr<RPG> loaded, const Expected& expected,
                        const ExportOptions& options) {
    const std::string prefix = archivePrefix(lumps);
    // A layout row for each written lump alone may be too many lines: known before any work.
    if (tooManyLines({}, lumps, archive.size())) {
        return refuse("its words would take far more lines than its bytes");
    }
    Words words = writtenWords(lumps, loaded, prefix, options);
    SourceTree& tree = words.tree;
    std::string& carried = tree["carried.txt"];
    // Room for every byte of the archive as hex at once: it is only taken as it is written, and
    // a string that grows by doubling would hold two copies while it moves.
    carried.reserve(2 * archive.size() + archive.size() / 8 + 4096);
    carried = carriedHeader;
    CarriedBytes bytes(tree, carried);
    bool ownOrder = false;
    const bool share = *options.shareSteps;
    Bytes trial;
    if (std::string why = carryRecords(words, bytes, lumps, std::move(loaded), prefix,
                                       archive.size(), share, ownOrder, trial);
        !why.empty()) {
        return refuse(why);
    }
    addStructureBlocks(bytes, lumps);
    if (carried != carriedHeader) {
        trial = Bytes(); // built from other sources than these
    }
    Bytes rebuilt;
    std::unique_ptr<RPG> built;
    if (std::string why = placeLumps(tree, bytes, lumps, prefix, ownOrder, archive, rebuilt,
                                     std::move(trial), share, built);
        !why.empty()) {
        return refuse(why);
    }
    if (carried == carriedHeader) {
        carried = "# Nothing to carry: the other sources say everything the archive holds.\n";
    }
    ExportResult result;
    for (const ArchiveLump& lump : lumps.lumps) {
        result.carriedLumps += lump.carried() ? lump.count : 0;
        result.lumps += lump.count;
    }
    result.tailBytes = lumps.tail.size();
    lumps = ArchiveLumps();
    giveBackFreedMemory(archive.size());
    if (std::string why = checkedAgain(archive, rebuilt, std::move(built), expected);
        !why.empty()) {
        return refuse(why);
    }
    result.ok = true;
    result.tree = std::move(tree);
    result.rebuilt = std::move(rebuilt);
    return result;
}

// The lumps of `archive`, walked as the loader reads them, every one carried whole.
ArchiveLumps walkedCarryingAll(std::span<const unsigned char> archive) {
    ArchiveWalk walk(archive, true);
    load(archive, &walk).reset();
    giveBackFreedMemory(archive.size());
    return walk.finish();
}

// The lumps of `archive`, walked as the loader reads them in its one load, with what the proof
// compares the rebuilt archive with and the database the loader made.
ArchiveLumps inspected(std::span<const unsigned char> archive, bool share, Expected& expected,
                       std::unique_ptr<RPG>& database) {
    ArchiveWalk walk(archive, false);
    Inspection inspection;
    if (share) {
        database = std::make_unique<RPG>();
        Lump lump = Lump::lending(archive);
        inspection = inspectArchive(lump, reportName, *database, &walk);
    } else {
        // Inspected and walked in turn: the inspector's database is let go of first.
        inspection = inspectBytes(archive, reportName);
    }
    inspection.lumps = {};
    expected.description = described(inspection);
    if (share) {
        auto& problems = inspection.problems;
        problems.erase(problems.begin(),
                       problems.begin() + static_cast<std::ptrdiff_t>(inspection.lumpProblems));
        expected.databaseDescription = described(inspection);
    } else {
        inspection = Inspection();
        giveBackFreedMemory(archive.size());
        database = load(archive, &walk);
    }
    expected.print = databasePrint(*database);
    return walk.finish();
}

} // namespace

bool writeSourceTree(const SourceTree& tree, const fs::path& dir, std::string* error) {
    std::error_code code;
    fs::create_directories(dir, code);
    if (std::string why = writeNewTree(tree, dir); !why.empty()) {
        *error = (dir / why).string();
        return false;
    }
    return true;
}

ExportResult exportArchive(std::span<const unsigned char> archive, const ExportOptions& given) {
    ExportOptions options = given;
    options.shareSteps = given.shareSteps.value_or(stepsMayShare(archive.size()));
    keepFreedMemory(archive.size());
    Expected expected;
    std::unique_ptr<RPG> database;
    ArchiveLumps lumps = inspected(archive, *options.shareSteps, expected, database);
    ExportResult result =
        exportWith(archive, std::move(lumps), std::move(database), expected, options);
    if (result.ok) {
        return result;
    }
    // What the words could not give back is carried whole: every lump as its bytes.
    ExportResult whole =
        exportWith(archive, walkedCarryingAll(archive), nullptr, expected, options);
    if (!whole.ok) {
        whole.message = result.message + "; carried whole, " + whole.message;
    }
    return whole;
}

std::string provenLine(const std::string& archive, std::size_t bytes, const ExportResult& result) {
    std::string line = "rpgplay-export: " + archive + ": rpgplay-build gives back all " +
                       std::to_string(bytes) + " bytes of it, byte for byte (" +
                       std::to_string(result.lumps) + " lumps, " +
                       std::to_string(result.carriedLumps) + " of them carried whole";
    if (result.tailBytes > 0) {
        line += ", " + std::to_string(result.tailBytes) + " bytes after the last lump";
    }
    return line + ")";
}

namespace {

void say(const std::string& message) {
    std::fprintf(stderr, "rpgplay-export: %s\n", printable(message).c_str());
}

// The entries that would be lost, as a message lists them: the first ten and how many more.
std::string listed(const std::vector<std::string>& entries) {
    constexpr std::size_t shown = 10;
    std::string text;
    for (std::size_t i = 0; i < entries.size() && i < shown; ++i) {
        text += (i ? ", " : "") + entries[i];
    }
    if (entries.size() > shown) {
        text += " and " + std::to_string(entries.size() - shown) + " more";
    }
    return text;
}

// Where the sources go, once the command line's target has been checked.
struct Target {
    fs::path absolute; // every link resolved
    bool exists = false;
};

// Checks the folder `targetName` before the work: an existing one must be a folder, empty
// unless forced, and not hold the archive. The exit status when it fails (the message said).
std::optional<int> checkTarget(const std::string& archiveName, const std::string& targetName,
                               bool forced, Target& target) {
    std::error_code code;
    const fs::file_status status = fs::symlink_status(targetName, code);
    target.exists = fs::exists(status);
    if (target.exists && !fs::is_directory(status)) {
        say(targetName + " is not a folder");
        return 1;
    }
    if (target.exists && !fs::is_empty(targetName, code) && !forced) {
        say(targetName + " is not empty; give --force to replace what it holds");
        return 1;
    }
    target.absolute = fs::weakly_canonical(fs::absolute(targetName, code), code);
    // "out/" names the folder out, whose new sources are made beside it.
    if (target.absolute.filename().empty() && target.absolute.has_relative_path()) {
        target.absolute = target.absolute.parent_path();
    }
    const fs::path& absolute = target.absolute;
    fs::path archiveAt = fs::weakly_canonical(fs::absolute(archiveName, code), code);
    auto [end, rest] =
        std::mismatch(absolute.begin(), absolute.end(), archiveAt.begin(), archiveAt.end());
    if (target.exists && (end == absolute.end() || absolute == absolute.root_path())) {
        say("replacing " + targetName + " would delete the archive itself");
        return 1;
    }
    return std::nullopt;
}

int exportTo(const std::string& archiveName, const std::string& targetName, bool force,
             bool forceAny, const ExportOptions& options) {
    ArchiveFile file = openArchive(archiveName);
    if (!file.opened()) {
        say("cannot open " + archiveName + ": " + file.error);
        return 2;
    }
    const Bytes& archive = file.lump.bytes();
    Target target;
    if (std::optional<int> status =
            checkTarget(archiveName, targetName, force || forceAny, target)) {
        return *status;
    }
    ExportResult result = exportArchive(archive, options);
    if (!result.ok) {
        say(archiveName + " cannot be exported: " + result.message);
        return 2;
    }
    Bytes().swap(result.rebuilt); // the same bytes as the archive's
    if (target.exists && !forceAny) {
        if (std::vector<std::string> lost = entriesNotExported(target.absolute, result.tree);
            !lost.empty()) {
            say(targetName + " holds what an export does not write, which replacing it would " +
                "lose: " + listed(lost) + "; give --force-any to replace it all the same");
            return 1;
        }
    }
    // What was proven in memory must be what the folder holds: built again from the disk.
    auto proveOnDisk = [&](const fs::path& folder) -> std::string {
        ArchiveWriter fromDisk;
        std::string why;
        // The sources name their lump prefix; this is only the default they override.
        if (!compileGame(folder.string(), "GAME", fromDisk, &why)) {
            return why;
        }
        return fromDisk.bytes() == archive ? "" : "the written sources build another archive";
    };
    PlacedExport placed = placeExport(std::move(result.tree), target.absolute, proveOnDisk);
    if (!placed.ok) {
        say(targetName + " cannot be written: " + placed.error);
        return 1;
    }
    if (!placed.warning.empty()) {
        say("warning: " + targetName + " was written, but " + placed.warning);
    }
    std::printf("%s\n", printable(provenLine(archiveName, archive.size(), result)).c_str());
    return 0;
}

} // namespace

int runExport(int argc, char** argv) {
    std::vector<std::string> paths(2);
    bool force = false;
    bool forceAny = false;
    CLI::App app{"Writes a game archive back as sources that rpgplay-build compiles.",
                 "rpgplay-export"};
    cli::describe(app, {"0  the sources were written; they build the archive byte for byte",
                        "1  the sources cannot be written",
                        "2  wrong command line, or the archive cannot be read or exported"});
    app.add_option("ARCHIVE", paths[0], "The game archive (.rpg)")->required();
    app.add_option("SOURCE_DIR", paths[1], "The folder to write; empty or missing unless --force")
        ->required();
    app.add_flag("--force", force, "Replace SOURCE_DIR when it holds only what an export writes");
    app.add_flag("--force-any", forceAny, "Replace SOURCE_DIR whatever it holds");
    std::string pictures = "text";
    app.add_option("--pictures", pictures, "Backdrops as text grids (the default) or PNG files")
        ->check(CLI::IsMember({"text", "png"}));
    if (int status = cli::parse(app, argc, argv); status != cli::proceed) {
        return status;
    }
    ExportOptions options;
    options.pngPictures = pictures == "png";
    return exportTo(paths[0], paths[1], force, forceAny, options);
}
