#include "world/tilemap.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

int Tilemap::getTile(int x, int y, int layer) const {
    if (x < 0 || y < 0 || x >= base.width || y >= base.height) {
        return -1;
    }
    if (static_cast<unsigned>(layer) > static_cast<unsigned>(upperLayerCount)) {
        return -1;
    }
    if (layer == 0) {
        return base.getTile(x, y);
    }
    std::size_t cellsPerLayer = base.cells.size();
    std::size_t cell = static_cast<std::size_t>(y) * static_cast<std::size_t>(base.width) +
                       static_cast<std::size_t>(x);
    return upperLayers[static_cast<std::size_t>(layer - 1) * cellsPerLayer + cell];
}

Lump& operator>>(Lump& lump, Tilemap& tilemap) {
    if (!lump.delivering()) {
        return lump;
    }
    lump >> tilemap.base;
    tilemap.upperLayers.clear();
    tilemap.upperLayerCount = 0;
    auto cellsPerLayer = static_cast<std::int64_t>(tilemap.base.cells.size());
    if (cellsPerLayer == 0) {
        return lump;
    }
    // The block size counts the 7-byte header, so a map of at most 7 tiles can come out with
    // more layers than the lump holds; those are read from the bytes after it.
    std::int64_t layers = (static_cast<std::int64_t>(lump.getBlockSize()) - 4) / cellsPerLayer;
    // Only whole layers the lump (with the stream's allowance) backs, and no more than one
    // block read can deliver.
    std::int64_t wanted = std::max<std::int64_t>(layers - 1, 0) * cellsPerLayer;
    std::int64_t readable = std::min<std::int64_t>(lump.bytesBackedOf(wanted), INT32_MAX);
    std::int64_t wholeLayersHeld = readable / cellsPerLayer;
    std::int64_t upper = std::clamp<std::int64_t>(layers - 1, 0, wholeLayersHeld);
    if (upper == 0) {
        return lump;
    }
    auto bytes = static_cast<std::size_t>(upper * cellsPerLayer);
    tilemap.upperLayers.resize(bytes);
    tilemap.upperLayerCount = static_cast<int>(upper);
    auto block = lump.readBlock(static_cast<int>(bytes));
    if (!block.empty()) {
        std::memcpy(tilemap.upperLayers.data(), block.data(), bytes);
    }
    return lump;
}
