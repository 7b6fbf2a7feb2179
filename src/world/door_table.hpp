#pragma once

#include "world/door_location.hpp"

#include <array>
#include <cstddef>
#include <memory>

// The 100 doors of a map, numbered 0..99. Most maps that a lump merely mentions have no doors, so
// the table takes no room until a door is written to; until then every door reads as a new one
// (disabled, at (0, 0), without links). Reading through a const table never allocates.
class DoorTable {
  public:
    static constexpr std::size_t doorCount = 100;
    using Doors = std::array<DoorLocation, doorCount>;

    DoorTable() = default;
    DoorTable(const DoorTable& other);
    DoorTable& operator=(const DoorTable& other);
    DoorTable(DoorTable&&) noexcept = default;
    DoorTable& operator=(DoorTable&&) noexcept = default;

    static constexpr std::size_t size() { return doorCount; }
    const DoorLocation& operator[](std::size_t d) const { return view()[d]; }
    DoorLocation& operator[](std::size_t d) { return edit()[d]; }
    Doors::const_iterator begin() const { return view().begin(); }
    Doors::const_iterator end() const { return view().end(); }
    Doors::iterator begin() { return edit().begin(); }
    Doors::iterator end() { return edit().end(); }
    // Whether any door has been written to (and so takes room).
    bool filled() const { return doors != nullptr; }

    bool operator==(const DoorTable& other) const { return view() == other.view(); }

  private:
    const Doors& view() const;
    Doors& edit();

    std::unique_ptr<Doors> doors;
};
