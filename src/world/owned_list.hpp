#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// The lists of maps, tilesets and placements grow when indexed: looking up record i creates it
// and every lower record that does not exist yet. Records are owned one by one, so a pointer
// handed out stays valid while the list grows.
template <class T> T* growTo(std::vector<std::unique_ptr<T>>& items, unsigned i) {
    std::size_t wanted = static_cast<std::size_t>(i) + 1;
    // push_back grows the storage geometrically, so indexing one past the end again and again
    // stays linear.
    while (items.size() < wanted) {
        items.push_back(std::make_unique<T>());
    }
    return items[i].get();
}

// Record i, or null when it does not exist.
template <class T> T* findIn(const std::vector<std::unique_ptr<T>>& items, unsigned i) {
    return i < items.size() ? items[i].get() : nullptr;
}
