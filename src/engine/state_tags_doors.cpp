#include "engine/state.hpp"

#include "data/rpg.hpp"

namespace {

// Tag numbers come from 16-bit fields, so the highest tag a condition or an action can name is
// 32768 (the negation of -32768). Larger numbers would only grow the array without end.
constexpr long long highestTag = 32768;

// The bit of tag |n|, for n >= 2 or n <= -2.
long long tagBit(long long n) {
    return (n < 0 ? -n : n) - 2;
}

} // namespace

bool State::checkTag(int n) const {
    if (n == 1) {
        return true;
    }
    if (n >= -1 && n <= 0) {
        return false;
    }
    long long bit = tagBit(n);
    bool on = bit < static_cast<long long>(tags.size()) && tags[static_cast<std::size_t>(bit)];
    return n > 0 ? on : !on;
}

void State::setTag(int n) {
    if (n >= -1 && n <= 1) {
        return;
    }
    long long bit = tagBit(n);
    if (bit + 2 > highestTag) {
        return;
    }
    std::size_t index = static_cast<std::size_t>(bit);
    if (tags.size() <= index) {
        tags.resize(index + 1, false);
    }
    tags[index] = n > 0;
}

bool State::useDoor() {
    Map* map = currentMapRecord();
    if (!map) {
        return false;
    }
    const DoorLocation* door = map->getDoor(doorAt(partyTileX(), partyTileY()));
    if (!door || !door->isEnabled() || door->links.empty()) {
        return false;
    }
    // A link that leads nowhere inside an existing map leaves the party where it is.
    const DoorLink& link = door->links.front();
    const Map* destination = link.destMap < 0 ? nullptr : rpg->getMap(link.destMap);
    const DoorLocation* arrival = destination ? destination->getDoor(link.destDoor) : nullptr;
    if (!arrival || arrival->getX() < 0 || arrival->getY() < 0 ||
        arrival->getX() >= destination->tilemap.getWidth() ||
        arrival->getY() >= destination->tilemap.getHeight()) {
        return false;
    }
    currentMap = link.destMap;
    partyPosition = arrival->getPixelPosition();
    cameraPosition = partyPosition;
    return true;
}
