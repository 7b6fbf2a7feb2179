#include "inspect_archive.hpp"

#include "amplifier_checks.hpp"
#include "data/loader.hpp"
#include "data/rpg.hpp"
#include "database_summary.hpp"
#include "lump_checks.hpp"
#include "lump_rules.hpp"
#include "play_warnings.hpp"
#include "reference_checks.hpp"
#include "script_numbers.hpp"
#include "tilemap_checks.hpp"

#include <algorithm>

namespace {

// Keeps every lump report, and with it the map header record size the loader was using then:
// the record-size table may arrive after the map headers, so it is read at the time.
class LumpRecorder : public LoadObserver {
  public:
    LumpRecorder(const RPG& rpg, LoadObserver* also) : rpg(rpg), also(also) {}

    // Beyond this many lumps the rest are loaded but neither listed nor checked one by one, so
    // that an archive of millions of tiny lumps cannot make the listing outgrow the file.
    static constexpr std::size_t listedLumps = 50000;

    void lumpLoaded(const LumpReport& report) override {
        if (also) {
            also->lumpLoaded(report);
        }
        if (lumps.size() >= listedLumps) {
            ++unlisted;
            return;
        }
        lumps.push_back(report);
        mapRecordSizes.push_back(mapRecordSize(rpg));
    }
    // The report lists unknown lumps; the loader's lines would only clutter standard output.
    bool listsUnknownLumps() const override { return true; }

    const RPG& rpg;
    LoadObserver* also;
    std::vector<LumpReport> lumps;
    std::vector<int> mapRecordSizes;
    std::size_t unlisted = 0;
};

// Bytes after the last lump that the loader could not read as a lump header (a name without
// its end, or a size cut off) are lost to the game.
bool trailingBytes(const std::vector<LumpReport>& lumps, std::int64_t fileSize, Problem& problem) {
    std::int64_t end = 0;
    if (!lumps.empty()) {
        end = lumps.back().dataOffset + std::max(lumps.back().declaredSize, 0);
    }
    if (end >= fileSize) {
        return false;
    }
    problem = {"trailing-bytes", "offset " + std::to_string(end),
               std::to_string(fileSize - end) + " bytes after the last lump are not a lump"};
    return true;
}

} // namespace

Inspection inspectArchive(Lump& lump, std::string archive) {
    RPG rpg;
    return inspectArchive(lump, std::move(archive), rpg, nullptr);
}

Inspection inspectArchive(Lump& lump, std::string archive, RPG& rpg, LoadObserver* also) {
    LumpRecorder recorder(rpg, also);
    loadArchive(lump, rpg, &recorder);

    Inspection inspection;
    inspection.archive = std::move(archive);
    inspection.problems = checkLumps(recorder.lumps, recorder.mapRecordSizes, lump.view());
    if (recorder.unlisted > 0) {
        inspection.problems.push_back(
            {"lumps-not-listed", "archive",
             std::to_string(recorder.unlisted) + " lumps after the first " +
                 std::to_string(LumpRecorder::listedLumps) + " are neither listed nor checked"});
    } else if (Problem trailing; trailingBytes(recorder.lumps, lump.size(), trailing)) {
        inspection.problems.push_back(std::move(trailing));
    }
    std::vector<Problem> amplifiers = checkAmplifiers(recorder.lumps, lump.view());
    inspection.problems.insert(inspection.problems.end(), amplifiers.begin(), amplifiers.end());
    std::vector<Problem> tilemaps = checkTilemapLayers(recorder.lumps, lump.view());
    inspection.problems.insert(inspection.problems.end(), tilemaps.begin(), tilemaps.end());
    inspection.lumps = std::move(recorder.lumps);
    inspection.lumpProblems = inspection.problems.size();
    inspectDatabase(rpg, inspection);
    return inspection;
}

void inspectDatabase(const RPG& rpg, Inspection& inspection) {
    inspection.problems.resize(inspection.lumpProblems);
    std::vector<Problem> references = checkReferences(rpg);
    inspection.problems.insert(inspection.problems.end(), references.begin(), references.end());
    inspection.warnings = checkPlay(rpg);
    inspection.summary = summarizeDatabase(rpg);
    inspection.maps = summarizeMaps(rpg);
    inspection.numbers = findScriptNumbers(rpg);
}

Inspection inspectBytes(std::span<const unsigned char> bytes, std::string archive) {
    Lump lump = Lump::lending(bytes);
    return inspectArchive(lump, std::move(archive));
}
