/*
 * An RPG is filled in memory, without reading any game data, and its getters are checked against
 * the lists they look into. A valid number must give a pointer to the stored record itself. An
 * invalid one gives null, except for palettes, which fall back to a default palette owned by the
 * RPG. Looking up a map or tileset must not create it.
 */
#include "data/rpg.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Appends default-constructed records. The list owns them, so the pointers that the getters hand
// out are compared with get() on its elements.
template <class T> void add(RPG::Records<T>& list, int count) {
    for (int i = 0; i < count; ++i) {
        list.push_back(std::make_unique<T>());
    }
}

void addPictures(RPG::Records<PaletteGraphics>& list, int count, int side) {
    for (int i = 0; i < count; ++i) {
        list.push_back(std::make_unique<PaletteGraphics>(side, side));
    }
}

} // namespace

TEST(RpgGetters, NewDatabaseIsEmpty) {
    RPG rpg;
    EXPECT_EQ(rpg.archinym, nullptr);
    EXPECT_EQ(rpg.browse, nullptr);
    EXPECT_EQ(rpg.binsize, nullptr);
    EXPECT_EQ(rpg.getFont(), nullptr);
    EXPECT_EQ(rpg.getMasterPalette(), nullptr);
    EXPECT_EQ(rpg.getMap(0), nullptr);
    EXPECT_EQ(rpg.getMaptile(0), nullptr);
    EXPECT_EQ(rpg.general, GeneralData{});
    EXPECT_EQ(rpg.getTitleBackdrop(), 0);
    EXPECT_EQ(rpg.getStartMap(), 0);
    EXPECT_EQ(rpg.getStartPoint(), Point2D(0, 0));
    // Even an empty database holds this palette, because getPalette hands it out for numbers
    // outside the list.
    ASSERT_NE(rpg.defaultPalette, nullptr);
    EXPECT_EQ(*rpg.defaultPalette, TuvoPalette{});
}

TEST(RpgGetters, RecordNumbersOutOfRangeGiveNull) {
    RPG rpg;
    add(rpg.heroes, 2);
    add(rpg.enemies, 3);
    add(rpg.formations, 1);
    add(rpg.formationSets, 1);
    add(rpg.backdrops, 1);
    add(rpg.textboxes, 2);
    struct Case {
        const char* what;
        // The getters return different record types, so const void* gives them one signature. The
        // lambdas capture nothing and therefore convert to this plain function pointer.
        const void* (*get)(const RPG&, int);
        // Has to match the number of records added above, since count is probed as the first
        // invalid number and count - 1 as the last valid one.
        int count;
    };
    const Case cases[] = {
        {"hero", [](const RPG& r, int i) -> const void* { return r.getHero(i); }, 2},
        {"enemy", [](const RPG& r, int i) -> const void* { return r.getEnemy(i); }, 3},
        {"formation", [](const RPG& r, int i) -> const void* { return r.getEnemyFormation(i); }, 1},
        {"formation set",
         [](const RPG& r, int i) -> const void* { return r.getEnemyFormationSet(i); }, 1},
        {"backdrop", [](const RPG& r, int i) -> const void* { return r.getBackdrop(i); }, 1},
        {"text box", [](const RPG& r, int i) -> const void* { return r.getTextbox(i); }, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.get(rpg, -1), nullptr) << c.what;
        EXPECT_EQ(c.get(rpg, c.count), nullptr) << c.what;
        EXPECT_EQ(c.get(rpg, 1 << 30), nullptr) << c.what;
        EXPECT_NE(c.get(rpg, 0), nullptr) << c.what;
        EXPECT_NE(c.get(rpg, c.count - 1), nullptr) << c.what;
    }
    EXPECT_EQ(rpg.getHero(1), rpg.heroes[1].get());
}

TEST(RpgGetters, EnemyGraphicsBySizeClass) {
    RPG rpg;
    // The three lists have different lengths, so a lookup in the wrong one shows: picture 2 exists
    // among the medium pictures but not among the small ones.
    addPictures(rpg.smallEnemyGraphics, 2, 34);
    addPictures(rpg.mediumEnemyGraphics, 3, 50);
    addPictures(rpg.largeEnemyGraphics, 1, 80);
    EXPECT_EQ(rpg.getEnemyGraphics(1, 0), rpg.smallEnemyGraphics[1].get());
    EXPECT_EQ(rpg.getEnemyGraphics(2, 1), rpg.mediumEnemyGraphics[2].get());
    EXPECT_EQ(rpg.getEnemyGraphics(0, 2), rpg.largeEnemyGraphics[0].get());
    EXPECT_EQ(rpg.getEnemyGraphics(2, 0), nullptr); // the number of small pictures
    EXPECT_EQ(rpg.getEnemyGraphics(-1, 1), nullptr);
    EXPECT_EQ(rpg.getEnemyGraphics(0, 3), nullptr);
    EXPECT_EQ(rpg.getEnemyGraphics(0, -1), nullptr);
}

TEST(RpgGetters, PaletteOutOfRangeIsTheAllZeroDefault) {
    RPG rpg;
    add(rpg.palettes, 2);
    // A nonzero entry in the last real palette tells it apart from the default, whose entry 5 must
    // read 0 below.
    rpg.palettes[1]->entries[5] = 9;
    EXPECT_EQ(rpg.getPalette(1), rpg.palettes[1].get());
    for (int i : {2, -1, 1000}) {
        TuvoPalette* palette = rpg.getPalette(i);
        ASSERT_EQ(palette, rpg.defaultPalette.get()) << i;
        EXPECT_EQ((*palette)[5], 0);
    }
}

TEST(RpgGetters, WalkaboutFrameOfAnExistingSetOnly) {
    RPG rpg;
    add(rpg.walkabouts, 1);
    // A set stores two frames per direction, so direction 3, frame 1 is index 3 * 2 + 1 = 7. Frame
    // 2 of direction 0 would land on index 2, which belongs to direction 1, so the frame number
    // needs its own range check.
    EXPECT_EQ(rpg.getWalkabout(0, 3, 1), &rpg.walkabouts[0]->frames[7]);
    EXPECT_EQ(rpg.getWalkabout(0, 4, 0), nullptr);
    EXPECT_EQ(rpg.getWalkabout(0, 0, 2), nullptr);
    EXPECT_EQ(rpg.getWalkabout(1, 0, 0), nullptr); // no such set: no frame
    EXPECT_EQ(rpg.getWalkabout(-1, 0, 0), nullptr);
}

TEST(RpgGetters, MapsAndTilesetsAreNeverCreatedByTheGetters) {
    RPG rpg;
    // Indexing the list creates the map, and the size becomes 3 because maps are numbered from 0.
    // The size checks at the end show that the failed lookups added nothing.
    rpg.maps[2];
    rpg.tilesets[0];
    EXPECT_NE(rpg.getMap(2), nullptr);
    EXPECT_EQ(rpg.getMap(3), nullptr);
    EXPECT_EQ(rpg.getMap(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(rpg.maps.getSize(), 3u);
    EXPECT_NE(rpg.getMaptile(0), nullptr);
    EXPECT_EQ(rpg.getMaptile(1), nullptr);
    EXPECT_EQ(rpg.tilesets.size(), 1u);
}

TEST(RpgGetters, StartPointIsTheStartTileInPixelsKeptToSixteenBits) {
    struct Case {
        short x, y;
        Point2D expected;
    };
    // A tile is 20 pixels wide and high, so (3, 4) becomes (60, 80). 1700 * 20 = 34000 does not
    // fit in a short and wraps to -31536.
    const Case cases[] = {
        {3, 4, Point2D(60, 80)},
        {0, 0, Point2D(0, 0)},
        {1700, -2, Point2D(static_cast<short>(34000 - 65536), -40)},
    };
    for (const auto& c : cases) {
        RPG rpg;
        rpg.general.startX = c.x;
        rpg.general.startY = c.y;
        EXPECT_EQ(rpg.getStartPoint(), c.expected) << c.x << "," << c.y;
    }
}
