/*
 * Checks that a 320 x 200 picture in four planes is cut into 160 tiles of 20 x 20 pixels and
 * written back unchanged. The tests work out picture offsets and tile indexes by their own
 * formulas and compare them with what the reader made. The rest covers tile numbers, which the two
 * animations shift, and how a set grows when it is indexed.
 */
#include "world/maptile_set.hpp"
#include "world_bytes.hpp"

#include <gtest/gtest.h>

namespace {

// A tileset picture whose byte at offset i is distinct enough to tell pixels apart.
Bytes patternedPicture() {
    Bytes picture(MaptileNode::pictureBytes);
    for (std::size_t i = 0; i < picture.size(); ++i) {
        // 31 is odd, so the 256 bytes of a block all differ, and i / 256 shifts each block by a
        // different amount.
        picture[i] = static_cast<unsigned char>(i * 31 + i / 256);
    }
    return picture;
}

// The byte offset of pixel (x, y) in the planar picture.
std::size_t pictureOffset(int x, int y) {
    // A plane holds every fourth pixel, 80 to a row and 16000 in all: (45, 27) is at 16000 + 2160
    // + 11 = 18171.
    return static_cast<std::size_t>((x % 4) * 16000 + y * 80 + x / 4);
}

MaptileNode readTileset(const Bytes& picture) {
    Lump lump = Lump::fromBytes(picture);
    MaptileNode tileset;
    lump >> tileset;
    return tileset;
}

} // namespace

TEST(MaptileNode, PlanarPixelsLandInTheirTilesBottomRowFirst) {
    Bytes picture(MaptileNode::pictureBytes, 0);
    picture.front() = 11;                // pixel (0, 0)
    picture.back() = 22;                 // pixel (319, 199)
    picture[pictureOffset(1, 0)] = 33;   // second plane
    picture[pictureOffset(45, 27)] = 44; // tile 16 + 2, row 7 from its top, column 5
    MaptileNode tileset = readTileset(picture);
    ASSERT_NE(tileset.getTile(0), nullptr);
    EXPECT_EQ(tileset.getTile(0)->pixels[380], 11);
    EXPECT_EQ(tileset.getTile(159)->pixels[19], 22);
    EXPECT_EQ(tileset.getTile(0)->pixels[381], 33);
    EXPECT_EQ(tileset.getTile(18)->pixels[(19 - 7) * 20 + 5], 44);
    EXPECT_EQ(tileset.getTile(0)->getPixel(380), 11);
}

TEST(MaptileNode, EveryPixelMatchesItsPlanarPosition) {
    Bytes picture = patternedPicture();
    MaptileNode tileset = readTileset(picture);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            int tile = (y / 20) * 16 + x / 20;
            // Tile rows are stored from the bottom up: (45, 27) is row 7, column 5 of tile 18, so
            // its index is 12 * 20 + 5 = 245.
            int index = (19 - y % 20) * 20 + x % 20;
            ASSERT_EQ(tileset.getTile(tile)->pixels[static_cast<std::size_t>(index)],
                      picture[pictureOffset(x, y)])
                << x << "," << y;
        }
    }
    EXPECT_EQ(written(tileset), picture);
}

TEST(MaptileNode, NoPictureMeansNoTiles) {
    MaptileNode tileset;
    EXPECT_EQ(tileset.getTile(0), nullptr);
    // Writing without tiles still gives a picture of full length, all zeros. Reading such a
    // picture does make tiles, so null means that none was read, not that it was blank.
    EXPECT_EQ(written(tileset), Bytes(MaptileNode::pictureBytes, 0));
    MaptileNode read = readTileset(Bytes(MaptileNode::pictureBytes, 0));
    EXPECT_EQ(read.getTile(-1), nullptr);
    EXPECT_EQ(read.getTile(160), nullptr);
    EXPECT_NE(read.getTile(159), nullptr);
}

TEST(MaptileNode, ShortPictureReadsZerosForTheMissingBytes) {
    Bytes picture = {7, 8};
    MaptileNode tileset = readTileset(picture);
    ASSERT_NE(tileset.getTile(0), nullptr);
    EXPECT_EQ(tileset.getTile(0)->pixels[380], 7);
    EXPECT_EQ(tileset.getTile(0)->pixels[384], 8); // pixel (4, 0)
    EXPECT_EQ(tileset.getTile(159)->pixels[19], 0);
}

TEST(MaptileNode, ResolveTileAppliesAnimationAndBounds) {
    MaptileNode tileset;
    tileset.animations[0].currentTile = 64;
    tileset.animations[1].currentTile = 150;
    struct Case {
        int number, tile;
    };
    // Numbers 160 to 207 count on from the first animation's tile, so 207 gives 64 + 47 = 111.
    // From 208 on they count from the second's, and 218 gives 150 + 10 = 160, one past the last
    // tile.
    for (Case c :
         {Case{0, 0}, Case{159, 159}, Case{160, 64}, Case{207, 111}, Case{208, 150}, Case{217, 159},
          Case{218, -1}, Case{255, -1}, Case{256, -1}, Case{-1, -1}, Case{-300, -1}}) {
        EXPECT_EQ(tileset.resolveTile(c.number), c.tile) << c.number;
    }
    tileset.animations[0].currentTile = -3; // moved below 0 by a negative operand
    EXPECT_EQ(tileset.resolveTile(162), -1);
    EXPECT_EQ(tileset.resolveTile(163), 0);

    MaptileNode unread; // patterns never read start at tile 0
    EXPECT_EQ(unread.resolveTile(170), 10);
    EXPECT_EQ(unread.resolveTile(210), 2);
    // Numbers above 255 (only a map's 16-bit default tile holds them) resolve like any number
    // above 207; only the result is bounded.
    EXPECT_EQ(unread.resolveTile(300), 92);
    EXPECT_EQ(unread.resolveTile(367), 159);
    EXPECT_EQ(unread.resolveTile(368), -1);
    EXPECT_EQ(unread.resolveTile(32767), -1);
}

TEST(MaptileSet, IndexingCreatesTilesetsWithoutPictures) {
    MaptileSet set;
    EXPECT_EQ(set.at(0), nullptr);
    // Indexing past the end creates the tilesets up to that number, here 0 to 2, while at() gives
    // null there.
    MaptileNode* third = set[2];
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(set.at(2), third);
    EXPECT_EQ(set.at(3), nullptr);
    EXPECT_TRUE(set.at(0)->tiles.empty());
    // A set whose tilesets have no pictures writes nothing, unlike a lone tileset, which writes
    // zeros.
    EXPECT_TRUE(written(set).empty());
}
