#include "world/maptile_node.hpp"

#include <cstring>

namespace {

// The tileset picture is a 320 x 200 picture in four planes: plane p holds the columns x with
// x mod 4 = p, rows 0 (top) to 199, 80 bytes per row. A tile is 20 columns wide, a multiple of
// 4, so tile column c of any tile lies in plane c mod 4 at byte c / 4 of the tile's 5-byte span.
constexpr int tileSize = Maptile::size;
constexpr int tilesPerRow = 16;
constexpr int planeCount = 4;
constexpr int rowBytes = 80;
constexpr int pictureHeight = 200;
constexpr int planeBytes = rowBytes * pictureHeight;
constexpr int tileSpan = tileSize / planeCount;

// Walks the picture in file order and pairs each byte with its tile pixel: transfer(pixel,
// pictureByte) copies one way or the other, so reader and writer share one traversal. Within a
// picture row of a plane, the 5 bytes of one tile fall on every fourth pixel of a tile row.
template <class Byte, class Transfer>
void forEachPixel(std::vector<Maptile>& tiles, Byte* picture, Transfer&& transfer) {
    for (int plane = 0; plane < planeCount; ++plane) {
        for (int y = 0; y < pictureHeight; ++y) {
            Byte* source = picture + plane * planeBytes + y * rowBytes;
            int firstTile = (y / tileSize) * tilesPerRow;
            int pixelOffset = (tileSize - 1 - y % tileSize) * tileSize + plane;
            for (int column = 0; column < tilesPerRow; ++column) {
                unsigned char* pixels =
                    tiles[static_cast<std::size_t>(firstTile + column)].pixels.data() + pixelOffset;
                for (int k = 0; k < tileSpan; ++k) {
                    transfer(pixels[k * planeCount], source[k]);
                }
                source += tileSpan;
            }
        }
    }
}

} // namespace

const Maptile* MaptileNode::getTile(int index) const {
    if (index < 0 || index >= tileCount || tiles.size() != static_cast<std::size_t>(tileCount)) {
        return nullptr;
    }
    return &tiles[static_cast<std::size_t>(index)];
}

int MaptileNode::resolveTile(int tileNumber) const {
    // Numbers above 255 (a map's 16-bit default tile) count from the second pattern like
    // 208..255; only the resolved tile is bounded.
    int tile = -1;
    if (tileNumber < 0) {
        return -1;
    } else if (tileNumber < tileCount) {
        tile = tileNumber;
    } else if (tileNumber < 208) {
        tile = tileNumber - tileCount + animations[0].getTile();
    } else {
        tile = tileNumber - 208 + animations[1].getTile();
    }
    return tile >= 0 && tile < tileCount ? tile : -1;
}

Lump& operator>>(Lump& lump, MaptileNode& tileset) {
    auto picture = lump.readBlock(MaptileNode::pictureBytes);
    if (picture.empty()) {
        return lump;
    }
    tileset.tiles.resize(MaptileNode::tileCount);
    forEachPixel(tileset.tiles, picture.data(),
                 [](unsigned char& pixel, const unsigned char& byte) { pixel = byte; });
    return lump;
}

Lump& operator<<(Lump& lump, MaptileNode& tileset) {
    std::vector<unsigned char> picture(MaptileNode::pictureBytes, 0);
    if (tileset.tiles.size() == static_cast<std::size_t>(MaptileNode::tileCount)) {
        forEachPixel(tileset.tiles, picture.data(),
                     [](const unsigned char& pixel, unsigned char& byte) { byte = pixel; });
    }
    lump.writeBuffer(reinterpret_cast<const char*>(picture.data()), MaptileNode::pictureBytes);
    return lump;
}
