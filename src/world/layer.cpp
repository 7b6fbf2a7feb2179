/*
 * Keeps a byte grid in one block and moves it to and from a lump. Cell reads go through row, which
 * checks y; loading sizes the layer with resize first, then copies the rows in together.
 */
#include "world/layer.hpp"

#include <algorithm>
#include <cstring>

int Layer::getTile(int x, int y) const {
    const unsigned char* cells = row(y);
    if (!cells || x < 0 || x >= width) {
        return 0;
    }
    return cells[x];
}

const unsigned char* Layer::row(int y) const {
    if (y < 0 || y >= height) {
        return nullptr;
    }
    return cells.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
}

unsigned char* Layer::row(int y) {
    // Reuses the const overload's bounds check; casting const away is allowed because this object
    // is not const.
    return const_cast<unsigned char*>(static_cast<const Layer&>(*this).row(y));
}

void Layer::resize(short newWidth, short newHeight) {
    // One bad side zeroes both, so width times height keeps matching the size of cells.
    if (newWidth <= 0 || newHeight <= 0) {
        newWidth = 0;
        newHeight = 0;
    }
    width = newWidth;
    height = newHeight;
    cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

Lump& operator>>(Lump& lump, Layer& layer) {
    if (!lump.delivering()) {
        return lump;
    }
    lump.readBSAVE();
    short width = 0;
    short height = 0;
    lump >> width >> height;
    if (width <= 0 || height <= 0) {
        layer.resize(0, 0);
        return lump;
    }
    // Never allocate more rows than the lump (with the stream's allowance) backs.
    std::int64_t rowsHeld = lump.bytesBackedOf(std::int64_t{width} * height) / width;
    // Width 10 and height 5 with 34 bytes backed give 34 / 10 = 3 whole rows, so the layer's
    // height becomes 3.
    auto rows = static_cast<short>(std::min<std::int64_t>(height, rowsHeld));
    layer.resize(width, rows);
    if (!layer.cells.empty()) {
        auto block = lump.readBlock(static_cast<int>(layer.cells.size()));
        // Without a block the cells keep the zeros that resize gave them.
        if (!block.empty()) {
            std::memcpy(layer.cells.data(), block.data(), layer.cells.size());
        }
    }
    return lump;
}

Lump& operator<<(Lump& lump, Layer& layer) {
    lump.writeBSAVE(static_cast<short>(layer.width * layer.height));
    lump << layer.width << layer.height;
    lump.writeBuffer(reinterpret_cast<const char*>(layer.cells.data()),
                     static_cast<int>(layer.cells.size()));
    return lump;
}
