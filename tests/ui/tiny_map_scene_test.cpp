#include "data/archive_writer.hpp"
#include "support/archive_fixture.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ui_test;

namespace {

constexpr int groundDepth = -100;
constexpr int middleDepth = -90;
constexpr int overheadDepth = -10;

// (depth, tile number) of every map tile a frame draws, sorted.
using TileDraws = std::vector<std::pair<int, int>>;

TileDraws tilesOf(const std::vector<RecordedDraw>& draws) {
    TileDraws tiles;
    for (const RecordedDraw& draw : ofType(draws, Drawable::MAPTILE)) {
        tiles.emplace_back(draw.z, draw.index);
    }
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}

} // namespace

// A map of 7 tiles or fewer, written to an archive and loaded back, draws exactly the tiles its
// author put: no layer the player draws may come from the bytes after the tilemap lump (there,
// the name of the next lump).
TEST(TinyMapScene, DrawsOnlyTheTilesTheAuthorPut) {
    const std::pair<short, short> sizes[] = {{1, 1}, {2, 2}, {3, 1}, {7, 1}};
    for (auto [width, height] : sizes) {
        for (int layers = 1; layers <= 3; ++layers) {
            const std::string what = std::to_string(width) + "x" + std::to_string(height) + ", " +
                                     std::to_string(layers) + " layers";
            auto authored = std::make_unique<RPG>();
            Map& map = addMap(*authored, width, height, layers - 1);
            addTileset(*authored);
            addHero(*authored, 0, 0);
            addMasterPalette(*authored);
            const int cells = width * height;
            TileDraws expected;
            for (int i = 0; i < cells; ++i) {
                map.tilemap.base.cells[i] = static_cast<unsigned char>(100 + i);
                expected.emplace_back(groundDepth, 100 + i);
                // Every other cell of the upper layers is left empty.
                for (int layer = 1; layer < layers; ++layer) {
                    int tile = i % 2 == layer % 2 ? 0 : 10 * layer + i;
                    map.tilemap.upperLayers[(layer - 1) * cells + i] =
                        static_cast<unsigned char>(tile);
                    if (tile > 0) {
                        expected.emplace_back(layer == 1 ? middleDepth : overheadDepth, tile);
                    }
                }
            }
            std::sort(expected.begin(), expected.end());

            ArchiveWriter archive;
            addGame(archive, *authored, "GAME");
            fixture::Loaded game = fixture::load(archive);
            ASSERT_NE(game.rpg->getMap(0), nullptr) << what;
            TestWindow window(game.rpg.get());
            window.state.mode = State::MAP;
            EXPECT_EQ(tilesOf(window.frame()), expected) << what;
        }
    }
}
