#pragma once

#include "rgba_image.hpp"

#include <array>
#include <string>

// What rpgplay-render draws over a picture for authors, and its enlargement.

// The most pixels a picture may have, so that a huge map or scale cannot ask for gigabytes.
constexpr long long mostPicturePixels = 1LL << 28;

// Each pixel becomes a scale x scale square (nearest neighbour). False, with why and the picture
// left as it was, when the result would have more than mostPicturePixels.
bool scalePicture(RgbaImage& image, int scale, std::string* problem);

// The frame drawn around a figure with show-if conditions: magenta, one pixel wide, just inside
// its tile.
constexpr std::array<unsigned char, 4> conditionMark = {255, 0, 255, 255};
void outlineSquare(RgbaImage& image, int x, int y, int size,
                   std::array<unsigned char, 4> colour = conditionMark);

// Lines between the tiles of a picture of `tile`-pixel tiles (light ones, and darker ones every
// 5 tiles) and, at the top-left corner of every tile whose column and row are both multiples of
// 5, its coordinates "X,Y" in small white digits on black.
void drawTileGrid(RgbaImage& image, int tile);
