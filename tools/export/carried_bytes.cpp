#include "carried_bytes.hpp"

#include "data/carried_parts.hpp"

#include <algorithm>

namespace {

// Fewer bytes than this read as well in hex as in a file of their own, and a record that
// differs from its base in a few places is clearer as rows.
constexpr std::size_t fileFrom = 2 * 1024;

} // namespace

bool CarriedBytes::oneFile(std::size_t size) {
    return size >= fileFrom && size <= maxCarriedImage;
}

void CarriedBytes::addFileRow(std::size_t at, std::string bytes, const std::string& name) {
    std::string base = slug(name);
    if (base.empty()) {
        base = "block";
    }
    const std::string path = "carried/" + names.take(base, base) + ".bin";
    tree[path] = std::move(bytes);
    text += "  " + std::to_string(at) + " file " + path + "\n";
}

void CarriedBytes::addRows(std::span<const unsigned char> bytes, const std::vector<ByteRun>& runs,
                           const std::string& name) {
    if (bytes.size() < fileFrom || !coversEveryByte(runs, bytes.size())) {
        appendHexRows(text, bytes, runs, "  ");
        return;
    }
    // A file holds at most what the build reads for one row of a record.
    for (std::size_t at = 0; at < bytes.size(); at += maxCarriedImage) {
        const std::size_t length = std::min(maxCarriedImage, bytes.size() - at);
        addFileRow(at, std::string(reinterpret_cast<const char*>(bytes.data()) + at, length), name);
    }
}

void CarriedBytes::addFile(std::string bytes, const std::string& name) {
    addFileRow(0, std::move(bytes), name);
}
