#pragma once

#include <cstddef>
#include <map>
#include <utility>

// A width x height grid of which only a few cells hold anything (the figures and the doors of a
// map): only the cells that differ from the empty value are kept, so the grid costs nothing per
// tile however large the map is. Reads as grid[x][y], like a table of columns.
template <class T> class SparseGrid {
  public:
    explicit SparseGrid(T emptyValue = T()) : none(std::move(emptyValue)) {}

    class Column {
      public:
        std::size_t size() const { return static_cast<std::size_t>(grid->rows); }
        const T& operator[](std::size_t y) const { return grid->at(x, static_cast<int>(y)); }

      private:
        friend class SparseGrid;
        Column(const SparseGrid* grid, int x) : grid(grid), x(x) {}
        const SparseGrid* grid;
        int x;
    };

    // An empty grid of the given size; 0 by 0 when either side is 0 or less.
    void reset(int width, int height) {
        columns = width > 0 && height > 0 ? width : 0;
        rows = columns > 0 ? height : 0;
        cells.clear();
    }
    void clear() { reset(0, 0); }

    std::size_t size() const { return static_cast<std::size_t>(columns); }
    bool empty() const { return columns == 0; }
    int width() const { return columns; }
    int height() const { return rows; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < columns && y < rows; }
    Column operator[](std::size_t x) const { return Column(this, static_cast<int>(x)); }

    // The cell (x, y); the empty value for a cell that holds nothing or lies outside.
    const T& at(int x, int y) const {
        if (!inside(x, y)) {
            return none;
        }
        auto cell = cells.find(key(x, y));
        return cell == cells.end() ? none : cell->second;
    }
    // Sets a cell inside the grid (outside, nothing happens); the empty value clears it.
    void set(int x, int y, T value) {
        if (!inside(x, y)) {
            return;
        }
        if (value == none) {
            cells.erase(key(x, y));
        } else {
            cells.insert_or_assign(key(x, y), std::move(value));
        }
    }
    // Calls each(x, y, value) for every cell that holds something.
    template <class Each> void forEach(Each each) const {
        for (const auto& [k, value] : cells) {
            each(static_cast<int>(k % columns), static_cast<int>(k / columns), value);
        }
    }

    bool operator==(const SparseGrid& other) const {
        return columns == other.columns && rows == other.rows && cells == other.cells &&
               none == other.none;
    }

  private:
    long long key(int x, int y) const { return static_cast<long long>(y) * columns + x; }

    T none;
    int columns = 0;
    int rows = 0;
    std::map<long long, T> cells;
};
