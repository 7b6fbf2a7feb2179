#include "data/loader.hpp"

#include "io/lump_header.hpp"
#include "io/printable.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// The name comes from the archive: escaped, so that it cannot drive the terminal.
void reportUnknown(const std::string& name, int declaredSize) {
    std::printf("%s :: %d\n", printable(name).c_str(), declaredSize);
}

} // namespace

std::int64_t overreachAllowance(std::int64_t fileBytes) {
    return std::max<std::int64_t>(fileBytes, 0) / 2 + (std::int64_t{1} << 20);
}

void loadArchive(Lump& lump, RPG& rpg, LoadObserver* observer) {
    const std::int64_t callersAllowance = lump.overreachAllowance();
    lump.setOverreachAllowance(overreachAllowance(lump.size()));
    while (!lump.eof()) {
        LumpReport report;
        report.offset = lump.tell();
        const std::optional<LumpHeader> header =
            parseLumpHeader(lump.view(), static_cast<std::size_t>(report.offset));
        if (!header) {
            break; // the archive is exhausted
        }
        // Past the header; a size the end cuts fails the stream, as any read into the end does.
        lump.readBlock(static_cast<int>(header->bytes()));
        const int declaredSize = header->declaredSize;
        // A negative size counts as an empty lump: the stream never moves backwards.
        const int size = std::max(declaredSize, 0);
        lump.setAlignment(size);
        const std::int64_t dataOffset = lump.tell();
        const std::int64_t dataEnd = dataOffset + size;

        report.name = header->name;
        report.declaredSize = declaredSize;
        report.sizeCut = header->sizeCut;
        report.dataOffset = dataOffset;
        report.bytesAvailable = std::min<std::int64_t>(size, lump.bytesLeft());

        RuleMatch match = findRule(report.name);
        if (match.rule) {
            LumpContext context{lump, rpg, size, match.map, match.rule->recordSize};
            report.rule = match.rule->number;
            report.map = match.map;
            lump.clearOverreachCut();
            report.records = match.rule->handler(context);
            report.overreachCut = lump.overreachCut();
            const std::int64_t past = std::max<std::int64_t>(lump.tell() - dataEnd, 0);
            lump.setOverreachAllowance(std::max<std::int64_t>(lump.overreachAllowance() - past, 0));
        } else if (!observer || !observer->listsUnknownLumps()) {
            reportUnknown(report.name, declaredSize);
        }
        // Handlers may mark blocks of their own; the next header follows this lump's data.
        lump.setAlignment(dataEnd - lump.tell());
        lump.realign();
        if (observer) {
            observer->lumpLoaded(report);
        }
    }
    lump.setOverreachAllowance(callersAllowance);
    // The lines reach a pipe or a log file now, not when the window closes.
    std::fflush(stdout);
}

Lump& operator>>(Lump& lump, RPG& rpg) {
    loadArchive(lump, rpg, nullptr);
    return lump;
}

std::string loadProblem(const Lump& lump, const RPG& rpg) {
    if (!lump.openError().empty()) {
        return "cannot open " + lump.getFileName() + ": " + lump.openError();
    }
    if (rpg.maps.getSize() == 0) {
        return lump.getFileName() + ": the archive holds no map";
    }
    return {};
}
