#include "world/door_location.hpp"

#include <gtest/gtest.h>

TEST(DoorLocation, NewDoorIsDisabledAtOriginWithoutLinks) {
    DoorLocation door;
    EXPECT_FALSE(door.isEnabled());
    EXPECT_EQ(door.getPixelPosition(), Point2D(0, 0));
    EXPECT_TRUE(door.links.empty());
}

TEST(DoorLocation, PositionAndPixelPosition) {
    struct Case {
        short x, y;
        Point2D pixels;
    };
    // The last case is kept to 16 bits: 2000 * 20 = 40000 wraps.
    for (const Case& c : {Case{7, 3, {140, 60}}, Case{0, -1, {0, -20}},
                          Case{2000, 1, {static_cast<short>(-25536), 20}}}) {
        DoorLocation door;
        door.setX(c.x);
        door.setY(c.y);
        EXPECT_EQ(door.getPosition(), Point2D(c.x, c.y));
        EXPECT_EQ(door.getX(), c.x);
        EXPECT_EQ(door.getY(), c.y);
        EXPECT_EQ(door.getPixelPosition(), c.pixels) << c.x << "," << c.y;
    }
}

TEST(DoorLink, ConstructorsSetMembersInOrder) {
    EXPECT_EQ(DoorLink(), DoorLink(0, 0, 0, 0));
    DoorLink link(4, 12, -3, 9);
    EXPECT_EQ(link.destDoor, 4);
    EXPECT_EQ(link.destMap, 12);
    EXPECT_EQ(link.extra1, -3);
    EXPECT_EQ(link.extra2, 9);
}
