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
#include "io/printable.hpp"
#include "lump_rules.hpp"
#include "text_report.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using Bytes = RecordPart::Bytes;

// Keeps every lump report.
class LumpList : public LoadObserver {
  public:
    void lumpLoaded(const LumpReport& report) override { lumps.push_back(report); }
    bool listsUnknownLumps() const override { return true; }
    std::vector<LumpReport> lumps;
};

struct Loaded {
    std::unique_ptr<RPG> rpg = std::make_unique<RPG>();
    std::vector<LumpReport> lumps;
};

Loaded load(std::span<const unsigned char> bytes) {
    Loaded loaded;
    Lump lump = Lump::fromBytes(bytes);
    LumpList list;
    loadArchive(lump, *loaded.rpg, &list);
    loaded.lumps = std::move(list.lumps);
    return loaded;
}

// The inspector's report without its lump listing: what the game is, not how it is laid out.
std::string describedGame(const Inspection& inspection) {
    std::ostringstream text;
    writeTextReport(text, inspection);
    std::string report = text.str();
    std::size_t summary = report.find("\nSummary\n");
    return summary == std::string::npos ? report : report.substr(summary);
}

// Builds the sources of `tree` into archive bytes, in memory.
bool buildTree(const SourceTree& tree, Bytes& archive, std::string* error) {
    ArchiveWriter writer;
    // The sources say their lump prefix: the name given here is never used.
    if (!compileSources(MemoryFolder(tree), "", "GAME", writer, error)) {
        return false;
    }
    archive = writer.bytes();
    return true;
}

// carried.txt: the counts and bytes that make `built` (the database the other sources give) the
// same as `wanted`, applied to `built` as they are found, and the lumps no rule reads.
class CarriedWriter {
  public:
    // `nameSaid`: game.txt gives the archive name, so that part is carried only if it differs.
    CarriedWriter(RPG& wanted, RPG& built, bool nameSaid)
        : wanted(wanted), built(built), nameSaid(nameSaid) {}

    // The count and carry blocks, in the order of the parts.
    std::string run() {
        for (const RecordPart& part : recordParts()) {
            if (!part.perMap) {
                carryPart(part, 0);
                continue;
            }
            for (unsigned m = 0; m < wanted.maps.getSize(); ++m) {
                // Numbers without a map in either are empty in both; asking would make them.
                if (wanted.maps.described(m) || built.maps.described(m)) {
                    carryPart(part, static_cast<int>(m));
                }
            }
        }
        return text;
    }

  private:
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

    void carryPart(const RecordPart& part, int map) {
        std::size_t count = part.count(wanted, map);
        if (std::size_t said = part.count(built, map); said != count) {
            text += "\n# The other sources make " + std::to_string(said) +
                    " of these; the archive " + "holds " + std::to_string(count) + ".\ncount " +
                    std::string(part.name) + (part.perMap ? " " + std::to_string(map) : "") + " " +
                    std::to_string(count) + "\n";
            part.resize(built, map, count);
        }
        for (std::size_t i = 0; i < count; ++i) {
            Bytes want = part.encode(wanted, map, i);
            Bytes have = part.encode(built, map, i);
            const bool whole = part.whole && !nameSaid;
            if (want == have && !whole) {
                continue;
            }
            CarriedRecord record{&part, map, i, {}, {}};
            std::string line = "\n# " + address(part, map, i) +
                               (whole ? ": given whole, as the archive holds it.\ncarry "
                                      : ": the bytes the other sources do not give.\ncarry ") +
                               address(part, map, i);
            if (want.size() != have.size() || whole) {
                record.size = want.size();
                line += " size " + std::to_string(want.size());
            }
            have.resize(want.size(), 0);
            std::string rows = hexRows(want, have, whole, "  ");
            text += line + "\n" + rows;
            // The same rows, read back as the build reads them.
            std::istringstream in(rows);
            std::size_t offset = 0;
            std::string hex;
            while (in >> offset >> hex) {
                Bytes run;
                for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
                    run.push_back(
                        static_cast<unsigned char>(std::stoi(hex.substr(k, 2), nullptr, 16)));
                }
                record.runs.emplace_back(offset, std::move(run));
            }
            applyCarriedRecord(built, record);
        }
    }

    RPG& wanted;
    RPG& built;
    bool nameSaid;
    std::string text;
};

ExportResult refuse(std::string message) {
    ExportResult result;
    result.message = std::move(message);
    return result;
}

// The data of each lump of `rebuilt`, which the build wrote by the layout of `archive`: empty
// when its lumps are not those of the archive, by name and in order.
std::optional<std::vector<std::span<const unsigned char>>>
rebuiltLumps(std::span<const unsigned char> rebuilt, const ArchiveLumps& archive) {
    std::vector<std::span<const unsigned char>> data;
    std::size_t at = 0;
    for (const ArchiveLump& lump : archive.lumps) {
        const std::optional<LumpHeader> header = parseLumpHeader(rebuilt, at);
        if (!header || header->sizeCut || header->name != lump.report.name) {
            return std::nullopt;
        }
        const int declared = header->declaredSize;
        std::size_t length = lump.carried ? lump.data.size() : static_cast<std::size_t>(declared);
        if (declared < 0 && !lump.carried) {
            return std::nullopt;
        }
        at += header->bytes();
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
// loader skips, padding, tails of records, the size of a lump whose last record is cut).
std::optional<std::string> lumpPatches(std::span<const unsigned char> rebuilt,
                                       const ArchiveLumps& archive, const std::string& prefix) {
    auto data = rebuiltLumps(rebuilt, archive);
    if (!data) {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t i = 0; i < archive.lumps.size(); ++i) {
        const ArchiveLump& lump = archive.lumps[i];
        std::span<const unsigned char> theirs = (*data)[i];
        if (lump.carried ||
            std::equal(lump.data.begin(), lump.data.end(), theirs.begin(), theirs.end())) {
            continue;
        }
        text += "\n# The bytes of " + lump.report.name + " (at byte " +
                std::to_string(lump.report.offset) + ") that no record keeps.\n" + "lump-bytes " +
                sourceWord(patchKey(lump.report.name, prefix));
        if (lump.data.size() != theirs.size()) {
            text += " size " + std::to_string(lump.data.size());
        }
        Bytes base(theirs.begin(), theirs.end());
        base.resize(lump.data.size(), 0);
        text += "\n" + hexRows(lump.data, base, false, "  ");
    }
    return text;
}

std::vector<std::string> gameOrder(const RPG& rpg, const std::string& prefix) {
    std::vector<std::string> names;
    for (const GameLump& lump : gameLumps(rpg, prefix)) {
        names.push_back(lump.name);
    }
    return names;
}

const char* const carriedHeader =
    "# What the other sources have no words for, as bytes (see FORMAT.md, \"Carried records\"):\n"
    "# counts and bytes of records, lumps carried whole, and where each lump stands.\n"
    "# rpgplay-build applies it last.\n";

// The sources of `archive` with the lumps that `lumps` marks carried kept as bytes, proven: they
// build the very same file. A message instead when they do not.
ExportResult exportWith(std::span<const unsigned char> archive, const ArchiveLumps& lumps,
                        const Loaded& full) {
    const std::string prefix = archivePrefix(lumps);
    Loaded sound = load(writtenLumps(lumps));
    SourceTree tree = writeGameSources(*sound.rpg);
    std::string& game = tree["game.txt"];
    game.insert(game.find('\n') + 1, "lump-prefix " + sourceWord(prefix) + "\n");
    std::string error;
    Bytes first;
    if (!buildTree(tree, first, &error)) {
        return refuse("the sources written for it do not build: " + error);
    }
    Loaded built = load(first);
    bool nameSaid = game.find("\narchive-name ") != std::string::npos;
    const std::string records = CarriedWriter(*sound.rpg, *built.rpg, nameSaid).run();
    if (std::string d = firstDifference(*sound.rpg, *built.rpg); !d.empty()) {
        return refuse("its " + d + " cannot be carried into the sources");
    }
    std::vector<bool> layouts = {true};
    if (inBuildOrder(lumps, gameOrder(*built.rpg, prefix))) {
        layouts.insert(layouts.begin(), false);
    }
    for (bool layout : layouts) {
        std::string carried = records + structureBlocks(lumps, prefix, layout);
        tree["carried.txt"] = carried;
        Bytes rebuilt;
        if (!buildTree(tree, rebuilt, &error)) {
            return refuse("the sources written for it do not build: " + error);
        }
        std::optional<std::string> patches = lumpPatches(rebuilt, lumps, prefix);
        if (!patches) {
            continue; // the build's own order is not the archive's
        }
        if (!patches->empty()) {
            carried += *patches;
            tree["carried.txt"] = carried;
            if (!buildTree(tree, rebuilt, &error)) {
                return refuse("the sources written for it do not build: " + error);
            }
        }
        if (!std::equal(archive.begin(), archive.end(), rebuilt.begin(), rebuilt.end())) {
            return refuse("rebuilt from the sources, it is not the same file");
        }
        tree["carried.txt"] =
            carried.empty() ? "# Nothing to carry: the other sources say everything the archive "
                              "holds.\n"
                            : carriedHeader + carried;
        // A second check, on what the player and the inspector make of the two.
        Loaded again = load(rebuilt);
        if (std::string d = firstDifference(*full.rpg, *again.rpg); !d.empty()) {
            return refuse("rebuilt from the sources, its " + d);
        }
        if (describedGame(inspectBytes(archive, "archive")) !=
            describedGame(inspectBytes(rebuilt, "archive"))) {
            return refuse("rebuilt from the sources, the inspector describes it differently");
        }
        ExportResult result;
        result.ok = true;
        result.tree = std::move(tree);
        result.rebuilt = std::move(rebuilt);
        for (const ArchiveLump& lump : lumps.lumps) {
            result.carriedLumps += lump.carried ? 1 : 0;
        }
        result.lumps = lumps.lumps.size();
        result.tailBytes = lumps.tail.size();
        return result;
    }
    return refuse("rebuilt from the sources, its lumps are not the archive's");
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

ExportResult exportArchive(std::span<const unsigned char> archive) {
    Loaded full = load(archive);
    ArchiveLumps lumps = walkArchive(archive, full.lumps);
    markCarriedLumps(lumps);
    ExportResult result = exportWith(archive, lumps, full);
    if (result.ok) {
        return result;
    }
    // What the words could not give back is carried whole: every lump as its bytes.
    for (ArchiveLump& lump : lumps.lumps) {
        if (!lump.carried) {
            lump.carried = true;
            lump.why = "the sources could not give the archive back with it in words";
        }
    }
    ExportResult whole = exportWith(archive, lumps, full);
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

int exportTo(const std::string& archiveName, const std::string& targetName, bool force,
             bool forceAny) {
    const fs::path archivePath = archiveName;
    const fs::path target = targetName;
    std::error_code code;
    ArchiveFile file = openArchive(archiveName);
    if (!file.opened()) {
        say("cannot open " + archiveName + ": " + file.error);
        return 2;
    }
    const Bytes& archive = file.lump.bytes();
    const fs::file_status status = fs::symlink_status(target, code);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_directory(status)) {
        say(targetName + " is not a folder");
        return 1;
    }
    if (exists && !fs::is_empty(target, code) && !force && !forceAny) {
        say(targetName + " is not empty; give --force to replace what it holds");
        return 1;
    }

    fs::path absolute = fs::weakly_canonical(fs::absolute(target, code), code);
    // "out/" names the folder out, whose new sources are made beside it.
    if (absolute.filename().empty() && absolute.has_relative_path()) {
        absolute = absolute.parent_path();
    }
    fs::path archiveAt = fs::weakly_canonical(fs::absolute(archivePath, code), code);
    auto [end, rest] =
        std::mismatch(absolute.begin(), absolute.end(), archiveAt.begin(), archiveAt.end());
    if (exists && (end == absolute.end() || absolute == absolute.root_path())) {
        say("replacing " + targetName + " would delete the archive itself");
        return 1;
    }
    ExportResult result = exportArchive(archive);
    if (!result.ok) {
        say(archiveName + " cannot be exported: " + result.message);
        return 2;
    }
    if (exists && !forceAny) {
        if (std::vector<std::string> lost = entriesNotExported(absolute, result.tree);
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
    PlacedExport placed = placeExport(result.tree, absolute, proveOnDisk);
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
    if (int status = cli::parse(app, argc, argv); status != cli::proceed) {
        return status;
    }
    return exportTo(paths[0], paths[1], force, forceAny);
}
