#include "ui/web/archive_problem.hpp"

#include "data/loader.hpp"
#include "io/printable.hpp"

#include <algorithm>
#include <vector>

namespace {

// Every lump the loader read, in order; the loader's own list of unknown lumps is not printed a
// second time.
class LumpList : public LoadObserver {
  public:
    void lumpLoaded(const LumpReport& report) override { lumps.push_back(report); }
    bool listsUnknownLumps() const override { return true; }

    std::vector<LumpReport> lumps;
};

// A lump name as read from the file, which may hold any byte: quoted and escaped as every
// program prints such names, a quote inside it written as \x22 so the quotes stay the name's ends.
std::string quotedName(const std::string& name) {
    std::string quoted = "\"";
    for (char c : printable(name)) {
        quoted += c == '"' ? std::string("\\x22") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string bytes(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

} // namespace

std::string archiveProblemDetail(Lump& lump) {
    const std::int64_t fileSize = lump.size();
    if (fileSize == 0) {
        return "the file is empty (0 bytes)";
    }
    LumpList list;
    RPG rpg;
    loadArchive(lump, rpg, &list);
    if (rpg.maps.getSize() > 0) {
        return {};
    }
    bool anyOfAGame = false;
    for (const LumpReport& report : list.lumps) {
        anyOfAGame = anyOfAGame || report.rule != 0;
    }
    if (!anyOfAGame) {
        return "this is not a game archive: no lump of a game could be read from its " +
               bytes(fileSize);
    }
    std::int64_t end = 0;
    for (const LumpReport& report : list.lumps) {
        const std::int64_t declared = std::max(report.declaredSize, 0);
        // A name, its NUL and a 32-bit size.
        const auto headerSize = static_cast<std::int64_t>(report.name.size()) + 5;
        if (report.dataOffset - report.offset < headerSize) {
            return "the archive is cut short: the file ends inside the header of lump " +
                   quotedName(report.name) + " at offset " + std::to_string(report.offset);
        }
        if (report.bytesAvailable < declared) {
            return "the archive is cut short: lump " + quotedName(report.name) + " at offset " +
                   std::to_string(report.offset) + " should hold " + bytes(declared) +
                   ", but the file ends after " + std::to_string(report.bytesAvailable) +
                   " of them";
        }
        end = report.dataOffset + declared;
    }
    if (end < fileSize) {
        const std::span<const unsigned char> data = lump.view();
        const bool nameEnds = std::find(data.begin() + end, data.end(), '\0') != data.end();
        if (!nameEnds) {
            return "the archive is cut short: the file ends inside the name of the lump at "
                   "offset " +
                   std::to_string(end);
        }
        return "the archive is damaged: no lump can be read at offset " + std::to_string(end) +
               ", " + bytes(fileSize - end) + " before its end";
    }
    return "its " + std::to_string(list.lumps.size()) +
           " lumps read whole, but none of them belongs to a map";
}
