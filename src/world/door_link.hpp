#pragma once

// Where a door leads: the door of the destination map at whose tile the party arrives.
struct DoorLink {
    DoorLink() = default;
    DoorLink(short destDoor, short destMap, short extra1, short extra2)
        : destDoor(destDoor), destMap(destMap), extra1(extra1), extra2(extra2) {}

    bool operator==(const DoorLink&) const = default;

    short destDoor = 0;
    short destMap = 0;
    // The third and fourth values of the link record, carried along but unused in play.
    short extra1 = 0;
    short extra2 = 0;
};
