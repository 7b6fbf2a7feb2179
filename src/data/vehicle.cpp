/*
 * One field list serves reading and writing, so the call order is the record layout: 16 + 2 + 1 +
 * 1 + 22 + 38 = 80 bytes.
 */
#include "data/vehicle.hpp"

#include "io/record_io.hpp"

template <class IO> void transfer(IO& io, Vehicle& vehicle) {
    io.vstrbb(vehicle.name.data(), Vehicle::nameField);
    io.number(vehicle.numberAfterName);
    io.flagBytes(vehicle.flags.data(), 1);
    io.flagBits(&vehicle.lastFlag, 0, 1);
    io.numbers(vehicle.numbersAfterFlags);
    io.bytes(vehicle.trailingBytes);
}

Lump& operator>>(Lump& lump, Vehicle& vehicle) {
    return readRecord(lump, vehicle);
}
Lump& operator<<(Lump& lump, Vehicle& vehicle) {
    return writeRecord(lump, vehicle);
}
