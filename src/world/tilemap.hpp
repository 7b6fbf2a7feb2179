#pragma once

#include "io/lump.hpp"
#include "world/layer.hpp"

#include <vector>

// The tile layers of a map: a base layer, whose size is the map's size, and upper layers of the
// same size.
class Tilemap {
  public:
    // The tile number of `layer` at (x, y), 0..255; -1 outside the map or for a layer that does
    // not exist (layer k is valid for k = 0 .. getUpperLayerCount()).
    int getTile(int x, int y, int layer) const;
    int getUpperLayerCount() const { return upperLayerCount; }
    short getWidth() const { return base.width; }
    short getHeight() const { return base.height; }

    bool operator==(const Tilemap&) const = default;

    Layer base;
    // Upper layers 1 .. upperLayerCount, each width x height bytes in the base layer's row
    // order, stored one after another so that many tiny layers cost no more than their bytes.
    std::vector<unsigned char> upperLayers;
    int upperLayerCount = 0;
};

// A base layer followed by its upper layers; the layer count comes from the lump's block size.
// Only whole upper layers that the file still holds are read.
Lump& operator>>(Lump& lump, Tilemap& tilemap);
