#include "world/layer.hpp"
#include "world/tilemap.hpp"
#include "world_bytes.hpp"

#include <gtest/gtest.h>

namespace {

// A layer or tilemap lump whose cell i of the whole data holds (i * 7 + 1) mod 256.
Bytes gridLump(int width, int height, int layers) {
    Bytes bytes = layerHead(width, height);
    for (int i = 0; i < width * height * layers; ++i) {
        bytes.push_back(static_cast<unsigned char>(i * 7 + 1));
    }
    return bytes;
}

unsigned char gridCell(int width, int height, int layer, int x, int y) {
    return static_cast<unsigned char>((layer * width * height + y * width + x) * 7 + 1);
}

// Reads a tilemap the way the loader does: the block size is the lump's size on file.
Tilemap readTilemap(const Bytes& bytes, int blockSize) {
    Lump lump = Lump::fromBytes(bytes);
    lump.setAlignment(blockSize);
    Tilemap tilemap;
    lump >> tilemap;
    return tilemap;
}

} // namespace

TEST(Layer, UnfilledLayerIsEmpty) {
    Layer layer;
    EXPECT_EQ(layer.getWidth(), 0);
    EXPECT_EQ(layer.getHeight(), 0);
    EXPECT_EQ(layer.getTile(0, 0), 0);
    EXPECT_EQ(layer.row(0), nullptr);
}

TEST(Layer, ReadsRowsInOrderAndAnswersZeroOutside) {
    Bytes bytes = gridLump(20, 3, 1);
    bytes[11 + 1 * 20 + 4] = 200;
    Lump lump = Lump::fromBytes(bytes);
    Layer layer;
    lump >> layer;
    EXPECT_EQ(lump.tell(), 11 + 60);
    EXPECT_EQ(layer.getWidth(), 20);
    EXPECT_EQ(layer.getHeight(), 3);
    EXPECT_EQ(layer.getTile(4, 1), 200); // not negative
    EXPECT_EQ(layer.getTile(19, 2), gridCell(20, 3, 0, 19, 2));
    for (auto [x, y] : {std::pair{20, 0}, {0, 3}, {-1, 0}, {0, -1}}) {
        EXPECT_EQ(layer.getTile(x, y), 0) << x << "," << y;
    }
}

TEST(Layer, RoundTripsThroughItsWriter) {
    Bytes bytes = gridLump(5, 4, 1);
    Lump lump = Lump::fromBytes(bytes);
    Layer layer;
    lump >> layer;
    EXPECT_EQ(written(layer), bytes);

    Layer empty;
    Lump in = Lump::fromBytes(written(empty));
    Layer back;
    back.resize(3, 3);
    in >> back;
    EXPECT_EQ(back, empty);
}

TEST(Layer, BadSizesGiveEmptyOrTruncatedLayers) {
    struct Case {
        int width, height, cellsOnFile;
        short expectedWidth, expectedHeight;
    };
    for (Case c :
         {Case{0, 10, 50, 0, 0}, Case{10, 0, 50, 0, 0}, Case{-3, 10, 50, 0, 0},
          Case{10, -2, 50, 0, 0}, Case{-1, -1, 50, 0, 0},
          // only the whole rows the file holds are kept
          Case{10, 10, 35, 10, 3}, Case{32767, 32767, 100, 0, 0}, Case{100, 32767, 250, 100, 2}}) {
        Bytes bytes = layerHead(c.width, c.height);
        for (int i = 0; i < c.cellsOnFile; ++i) {
            bytes.push_back(static_cast<unsigned char>(i + 1));
        }
        Lump lump = Lump::fromBytes(bytes);
        Layer layer;
        lump >> layer;
        EXPECT_EQ(layer.getWidth(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(layer.getHeight(), c.expectedHeight) << c.width << "x" << c.height;
        EXPECT_EQ(layer.cells.size(), static_cast<std::size_t>(c.expectedWidth) * c.expectedHeight);
        EXPECT_FALSE(lump.failed());
        if (c.expectedHeight > 0) {
            EXPECT_EQ(layer.getTile(c.expectedWidth - 1, c.expectedHeight - 1),
                      c.expectedWidth * c.expectedHeight);
        }
    }
}

TEST(Tilemap, LayerCountComesFromTheBlockSize) {
    // 10 x 10 with three stored layers: base plus layers 1 and 2.
    Tilemap three = readTilemap(gridLump(10, 10, 3), 311);
    EXPECT_EQ(three.getUpperLayerCount(), 2);
    EXPECT_EQ(three.getTile(3, 7, 2), gridCell(10, 10, 2, 3, 7));
    EXPECT_EQ(three.getTile(3, 7, 1), gridCell(10, 10, 1, 3, 7));
    EXPECT_EQ(three.getTile(3, 7, 0), gridCell(10, 10, 0, 3, 7));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            ASSERT_EQ(three.getTile(x, y, 3), -1);
        }
    }
    // 20 x 15 with one stored layer: no upper layers.
    Tilemap one = readTilemap(gridLump(20, 15, 1), 311);
    EXPECT_EQ(one.getUpperLayerCount(), 0);
    EXPECT_EQ(one.getTile(0, 0, 1), -1);
}

TEST(Tilemap, LookupsOutsideTheMapOrLayersAreMinusOne) {
    Tilemap tilemap = readTilemap(gridLump(20, 2, 2), 11 + 80);
    for (auto [x, y, layer] :
         {std::tuple{20, 0, 0}, {0, 2, 0}, {-1, 0, 0}, {0, -1, 1}, {0, 0, 2}, {0, 0, -1}}) {
        EXPECT_EQ(tilemap.getTile(x, y, layer), -1) << x << "," << y << " layer " << layer;
    }
    EXPECT_EQ(tilemap.base.getTile(20, 0), 0);
    EXPECT_EQ(tilemap.getTile(19, 1, 1), gridCell(20, 2, 1, 19, 1));

    Tilemap unfilled;
    EXPECT_EQ(unfilled.getTile(0, 0, 0), -1);
}

TEST(Tilemap, TinyMapReadsExtraLayersFromBytesAfterTheLump) {
    // A 1 x 2 map with two stored layers: (15 - 4) / 2 = 5 layers, three of them from the
    // bytes after the lump; the file holds two of those.
    Bytes bytes = gridLump(1, 2, 2);
    ASSERT_EQ(bytes.size(), 15u);
    Bytes after = {9, 8, 7, 6, 5};
    bytes.insert(bytes.end(), after.begin(), after.end());
    Tilemap tilemap = readTilemap(bytes, 15);
    EXPECT_EQ(tilemap.getUpperLayerCount(), 3); // the fifth byte is no whole layer
    EXPECT_EQ(tilemap.getTile(0, 1, 1), gridCell(1, 2, 1, 0, 1));
    EXPECT_EQ(tilemap.getTile(0, 0, 2), 9);
    EXPECT_EQ(tilemap.getTile(0, 1, 3), 6);
    EXPECT_EQ(tilemap.getTile(0, 0, 4), -1);
}

TEST(Tilemap, BadBlockSizesAndSizesStayBounded) {
    struct Case {
        int width, height, storedLayers, blockSize, expectedUpper;
    };
    for (Case c : {Case{4, 4, 2, 0, 0}, Case{4, 4, 2, -100, 0}, Case{4, 4, 2, INT32_MIN, 0},
                   // claims far more layers than the file holds: only the whole ones held
                   Case{4, 4, 3, INT32_MAX, 2}, Case{1, 1, 5, INT32_MAX, 4},
                   // empty base layer: nothing to divide by
                   Case{0, 4, 0, 1000, 0}, Case{4, -4, 0, 1000, 0}}) {
        Tilemap tilemap = readTilemap(gridLump(c.width, c.height, c.storedLayers), c.blockSize);
        EXPECT_EQ(tilemap.getUpperLayerCount(), c.expectedUpper)
            << c.width << "x" << c.height << " block " << c.blockSize;
        EXPECT_EQ(tilemap.upperLayers.size(),
                  static_cast<std::size_t>(c.expectedUpper) * tilemap.base.cells.size());
    }
}
