#include "tilemap_checks.hpp"

#include "lump_checks.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int sizeOffset = 7;  // after the BSAVE header: width, height
constexpr int layerStart = 11; // the base layer's first cell
constexpr int drawnLayers = 2; // upper layers the map drawing shows

bool isTilemap(const LumpReport& lump) {
    return lump.rule == 6 || lump.rule == 7;
}

// The drawn upper layers the loader reads past the lump's end, in order, as it reads them:
// the base layer gets the rows the file holds, the layer count is (size - 4) / cells, and only
// whole upper layers the file still holds are read.
std::vector<int> layersPastTheEnd(const LumpReport& lump, std::span<const unsigned char> file) {
    const auto fileSize = static_cast<std::int64_t>(file.size());
    const std::int64_t at = lump.dataOffset;
    if (at < 0 || at + layerStart > fileSize) {
        return {};
    }
    auto word = [&](std::int64_t i) {
        auto k = static_cast<std::size_t>(i);
        return static_cast<short>(file[k] | (file[k + 1] << 8));
    };
    const int width = word(at + sizeOffset);
    const int height = word(at + sizeOffset + 2);
    if (width <= 0 || height <= 0) {
        return {};
    }
    const std::int64_t rows = std::min<std::int64_t>(height, (fileSize - at - layerStart) / width);
    const std::int64_t cells = rows * width;
    if (cells <= 0) {
        return {};
    }
    const std::int64_t size = std::max(lump.declaredSize, 0);
    const std::int64_t layers = (size - 4) / cells;
    const std::int64_t held = (fileSize - at - layerStart - cells) / cells;
    const std::int64_t upper = std::clamp<std::int64_t>(layers - 1, 0, held);
    std::vector<int> past;
    for (int k = 1; k <= std::min<std::int64_t>(upper, drawnLayers); ++k) {
        if (layerStart + (k + 1) * cells > size) {
            past.push_back(k);
        }
    }
    return past;
}

} // namespace

std::vector<Problem> checkTilemapLayers(const std::vector<LumpReport>& lumps,
                                        std::span<const unsigned char> file) {
    std::vector<Problem> problems;
    for (const LumpReport& lump : lumps) {
        if (!isTilemap(lump) || lump.map < 0) {
            continue;
        }
        const std::vector<int> past = layersPastTheEnd(lump, file);
        if (past.empty()) {
            continue;
        }
        const std::string layers =
            past.size() == 2 ? "layers 1 and 2 are" : "layer " + std::to_string(past[0]) + " is";
        problems.push_back({"layer-past-lump", "map " + std::to_string(lump.map),
                            "drawn " + layers + " read from the bytes after " + lumpPlace(lump)});
    }
    return problems;
}
