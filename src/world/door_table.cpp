/*
 * Allocates the doors on first non-const access and copies them deeply, so two tables never share
 * storage.
 */
#include "world/door_table.hpp"

DoorTable::DoorTable(const DoorTable& other)
    : doors(other.doors ? std::make_unique<Doors>(*other.doors) : nullptr) {}

DoorTable& DoorTable::operator=(const DoorTable& other) {
    if (this != &other) {
        doors = other.doors ? std::make_unique<Doors>(*other.doors) : nullptr;
    }
    return *this;
}

const DoorTable::Doors& DoorTable::view() const {
    // Shared by all unfilled tables; it must be static because view returns a reference to it.
    static const Doors none{};
    return doors ? *doors : none;
}

DoorTable::Doors& DoorTable::edit() {
    if (!doors) {
        doors = std::make_unique<Doors>();
    }
    return *doors;
}
