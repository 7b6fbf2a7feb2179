#pragma once

#include <vector>

// Where a picture lies in an atlas: page number, and the picture's own texels (without its
// gutter) as a rectangle of texels on that page.
struct AtlasRegion {
    int page = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Packs rectangles into square pages of a fixed side, shelf by shelf (a shelf is a row of
// rectangles as tall as its first one). A rectangle that fits no open page opens a new one, so
// no page grows beyond the side, which the renderer keeps within its largest texture.
class AtlasPacker {
  public:
    explicit AtlasPacker(int side) : side(side) {}

    // The top-left corner of a width x height place; page -1 when it cannot fit any page.
    AtlasRegion place(int width, int height);
    int pageCount() const { return static_cast<int>(pages.size()); }
    int pageSide() const { return side; }

  private:
    struct Shelf {
        int y;
        int height;
        int used;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int top = 0;
    };
    bool placeOnPage(Page& page, int width, int height, AtlasRegion& found);

    int side;
    std::vector<Page> pages;
};

// How a picture is stored in an atlas.
enum class AtlasTexels {
    // As its own RGBA texture held it.
    COLOUR,
    // Its colour with full alpha everywhere: drawn blended, it looks as the picture drawn
    // without blending looks (what an opaque tile needs).
    OPAQUE,
    // White with the picture's alpha: modulated by a colour, it looks as an alpha-only texture
    // in that colour looks (what a plain character needs).
    WHITE_ALPHA,
};

// The texels of a picture for an atlas: the picture (width x height) with a gutter of one texel
// on every side that repeats what the picture's own texture (span x spanHeight RGBA texels,
// picture at texel 0, 0, wrapping around at its edges) gave beyond the picture's edges, so a
// sample that falls a little outside the picture gets what it got before. Rows of width + 2
// texels, the gutter row below the picture's first row first.
std::vector<unsigned char> atlasTexels(const unsigned char* texture, int span, int spanHeight,
                                       int width, int height, AtlasTexels kind);

// The gutter on every side of a picture in an atlas.
constexpr int atlasGutter = 1;
