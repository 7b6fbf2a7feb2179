#include "export_game.hpp"

#include "cli/command_line.hpp"

#include "archive_build.hpp"
#include "data/carried_parts.hpp"
#include "data/loader.hpp"
#include "data/record_parts.hpp"
#include "data/rpg.hpp"
#include "export_folder.hpp"
#include "game_sources.hpp"
#include "inspect_archive.hpp"
#include "io/file_read.hpp"
#include "io/printable.hpp"
#include "lump_rules.hpp"
#include "text_report.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using Bytes = RecordPart::Bytes;

// The lump names of the archives the proof builds; any name would do.
const std::string exportPrefix = "GAME";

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

Bytes lumpData(std::span<const unsigned char> file, const LumpReport& lump) {
    auto begin = static_cast<std::size_t>(lump.dataOffset);
    auto end =
        std::min(file.size(), begin + static_cast<std::size_t>(std::max(lump.declaredSize, 0)));
    return begin < end ? Bytes(file.begin() + static_cast<long>(begin),
                               file.begin() + static_cast<long>(end))
                       : Bytes();
}

// Problems of the archive's own structure: a rebuilt archive is sound, so it could not report
// them again.
const std::set<std::string> structuralProblems = {
    "cut-short",      "bad-size",       "partial-record", "empty-layer",
    "duplicate-lump", "trailing-bytes", "layer-past-lump"};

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
    if (!compileSources(MemoryFolder(tree), "", exportPrefix, writer, error)) {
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

    std::string run(const std::vector<RawLump>& unknown) {
        for (const RecordPart& part : recordParts()) {
            if (!part.perMap) {
                carryPart(part, 0);
                continue;
            }
            for (unsigned m = 0; m < wanted.maps.getSize(); ++m) {
                carryPart(part, static_cast<int>(m));
            }
        }
        for (const RawLump& lump : unknown) {
            text += "\nlump " + quotedText(lump.name) + "\n" + hexRows(lump.data, {}, true, "  ");
        }
        if (text.empty()) {
            return "# Nothing to carry: the other sources say everything the game holds.\n";
        }
        return "# What the other sources have no words for, as bytes of the records they fill\n"
               "# (see FORMAT.md, \"Carried records\"). rpgplay-build applies it last.\n" +
               text;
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
        if (part.count(built, map) != count) {
            text += "\ncount " + std::string(part.name) +
                    (part.perMap ? " " + std::to_string(map) : "") + " " + std::to_string(count) +
                    "\n";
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
            std::string line = "\ncarry " + address(part, map, i);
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
    return {false, std::move(message), {}, {}};
}

// The lump of `b` that fills what `lump` fills, in the same form; null when there is none.
const LumpReport* counterpart(const LumpReport& lump, const std::vector<LumpReport>& b) {
    std::string target = lumpTarget(lump);
    for (const LumpReport& other : b) {
        if (lumpTarget(other) == target) {
            // The two forms of door links hold the same links in entries of different widths.
            bool sameForm = other.rule == lump.rule || (lump.rule != 12 && lump.rule != 13);
            return sameForm ? &other : nullptr;
        }
    }
    return nullptr;
}

// Lump patches for the bytes of `original` that a rule reads but no record keeps (headers the
// loader skips, padding, tails), so that the rebuilt lumps hold them again. Fails when such
// bytes belong to a lump the rebuilt archive does not have.
bool lumpPatches(std::span<const unsigned char> original, const std::vector<LumpReport>& a,
                 std::span<const unsigned char> rebuilt, const std::vector<LumpReport>& b,
                 std::string& text, std::string& error) {
    for (const LumpReport& lump : a) {
        if (lump.rule == 0 || lump.declaredSize <= 0) {
            continue;
        }
        Bytes mine = lumpData(original, lump);
        const LumpReport* other = counterpart(lump, b);
        if (!other) {
            bool kept = lump.rule == 13 || std::all_of(mine.begin(), mine.end(),
                                                       [](unsigned char c) { return c == 0; });
            if (!kept) {
                error = "lump \"" + lump.name + "\" holds bytes that no record keeps";
                return false;
            }
            continue;
        }
        Bytes theirs = lumpData(rebuilt, *other);
        if (mine == theirs) {
            continue;
        }
        text += "\nlump-bytes " + patchKey(other->name, exportPrefix);
        if (mine.size() != theirs.size()) {
            text += " size " + std::to_string(mine.size());
        }
        theirs.resize(mine.size(), 0);
        text += "\n" + hexRows(mine, theirs, false, "  ");
    }
    return true;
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
    Inspection original = inspectBytes(archive, "archive");
    for (const Problem& problem : original.problems) {
        if (structuralProblems.count(problem.kind)) {
            return refuse("[" + problem.kind + "] " + problem.where + ": " + problem.message +
                          "; rebuilt from sources the archive would not have this problem");
        }
    }
    Loaded a = load(archive);
    std::vector<RawLump> unknown;
    for (const LumpReport& lump : a.lumps) {
        if (lump.rule != 0) {
            continue;
        }
        bool sayable = !lump.name.empty();
        for (unsigned char c : lump.name) {
            sayable = sayable && c >= 0x20 && c != 0x7F && c != '"';
        }
        if (!sayable) {
            return refuse("the name of the unknown lump at offset " + std::to_string(lump.offset) +
                          " cannot be written in the sources");
        }
        unknown.push_back({lump.name, lumpData(archive, lump)});
    }

    SourceTree tree = writeGameSources(*a.rpg);
    std::string error;
    Bytes first;
    if (!buildTree(tree, first, &error)) {
        return refuse("the sources written for it do not build: " + error);
    }
    Loaded built = load(first);
    bool nameSaid = tree["game.txt"].find("\narchive-name ") != std::string::npos;
    tree["carried.txt"] = CarriedWriter(*a.rpg, *built.rpg, nameSaid).run(unknown);
    if (std::string d = firstDifference(*a.rpg, *built.rpg); !d.empty()) {
        return refuse("its " + d + " cannot be carried into the sources");
    }

    Bytes rebuilt;
    if (!buildTree(tree, rebuilt, &error)) {
        return refuse("the sources written for it do not build: " + error);
    }
    Loaded b = load(rebuilt);
    std::string patches;
    if (!lumpPatches(archive, a.lumps, rebuilt, b.lumps, patches, error)) {
        return refuse(error + ", and the sources would lose them");
    }
    if (!patches.empty()) {
        tree["carried.txt"] +=
            "\n# Bytes of lumps that the loader reads past without keeping.\n" + patches;
        if (!buildTree(tree, rebuilt, &error)) {
            return refuse("the sources written for it do not build: " + error);
        }
        b = load(rebuilt);
    }
    if (std::string d = firstDifference(*a.rpg, *b.rpg); !d.empty()) {
        return refuse("rebuilt from the sources, its " + d);
    }
    if (describedGame(original) != describedGame(inspectBytes(rebuilt, "archive"))) {
        return refuse("rebuilt from the sources, the inspector describes it differently");
    }
    std::string more;
    if (!lumpPatches(archive, a.lumps, rebuilt, b.lumps, more, error) || !more.empty()) {
        return refuse("rebuilt from the sources, its lumps do not hold the same bytes");
    }
    return {true, {}, std::move(tree), std::move(rebuilt)};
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
    Bytes archive;
    std::string error;
    if (!readWholeFile(archiveName, {archiveFileLimit}, archive, error)) {
        say("cannot open " + archiveName + ": " + error);
        return 2;
    }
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
        return 1;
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
        if (!compileGame(folder.string(), exportPrefix, fromDisk, &why)) {
            return why;
        }
        return fromDisk.bytes() == result.rebuilt ? ""
                                                  : "the written sources build another archive";
    };
    PlacedExport placed = placeExport(result.tree, absolute, proveOnDisk);
    if (!placed.ok) {
        say(targetName + " cannot be written: " + placed.error);
        return 1;
    }
    if (!placed.warning.empty()) {
        say("warning: " + targetName + " was written, but " + placed.warning);
    }
    return 0;
}

} // namespace

int runExport(int argc, char** argv) {
    std::vector<std::string> paths(2);
    bool force = false;
    bool forceAny = false;
    CLI::App app{"Writes a game archive back as sources that rpgplay-build compiles.",
                 "rpgplay-export"};
    cli::describe(app, {"0  the sources were written",
                        "1  the archive cannot be exported, or the sources cannot be written",
                        "2  wrong command line, or the archive cannot be read"});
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
