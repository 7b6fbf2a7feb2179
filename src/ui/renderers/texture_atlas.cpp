/*
 * Finds room for pictures on atlas pages and builds the texels to copy there. place() tries the
 * open pages in order, and placeOnPage() the shelves of each in the order they were opened, so the
 * first fit wins and nothing is moved later. atlasTexels() knows nothing of the packer: its caller
 * must reserve the gutter too, by asking place() for width + 2 by height + 2.
 */
#include "ui/renderers/texture_atlas.hpp"

#include <cstddef>

AtlasRegion AtlasPacker::place(int width, int height) {
    AtlasRegion found;
    // A default region has page -1, which tells the caller that nothing was reserved.
    if (width <= 0 || height <= 0 || width > side || height > side) {
        return found;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (placeOnPage(pages[i], width, height, found)) {
            found.page = static_cast<int>(i);
            return found;
        }
    }
    pages.emplace_back();
    // Cannot fail: the page is empty and the check above bounded both sides.
    placeOnPage(pages.back(), width, height, found);
    found.page = static_cast<int>(pages.size()) - 1;
    return found;
}

bool AtlasPacker::placeOnPage(Page& page, int width, int height, AtlasRegion& found) {
    // A shelf of height 16 takes heights 9 to 16, as 8 * 2 is not above 16.
    for (Shelf& shelf : page.shelves) {
        // A shelf takes rectangles up to its height, but not much lower ones, which would waste
        // most of its height.
        if (height <= shelf.height && height * 2 > shelf.height && shelf.used + width <= side) {
            found.x = shelf.used;
            found.y = shelf.y;
            found.width = width;
            found.height = height;
            shelf.used += width;
            return true;
        }
    }
    // Only the height needs a check here, since place() has bounded the width.
    if (page.top + height > side) {
        return false;
    }
    page.shelves.push_back({page.top, height, width});
    found.x = 0;
    found.y = page.top;
    found.width = width;
    found.height = height;
    page.top += height;
    return true;
}

std::vector<unsigned char> atlasTexels(const unsigned char* texture, int span, int spanHeight,
                                       int width, int height, AtlasTexels kind) {
    const int across = width + 2 * atlasGutter;
    const int down = height + 2 * atlasGutter;
    std::vector<unsigned char> out(static_cast<std::size_t>(across) * down * 4);
    // The second remainder handles the gutter's -1: with size 16, -1 becomes 15, and 16 becomes 0.
    auto wrap = [](int at, int size) { return ((at % size) + size) % size; };
    for (int row = 0; row < down; ++row) {
        int sourceRow = wrap(row - atlasGutter, spanHeight);
        for (int column = 0; column < across; ++column) {
            int sourceColumn = wrap(column - atlasGutter, span);
            const unsigned char* in =
                texture + (static_cast<std::size_t>(sourceRow) * span + sourceColumn) * 4;
            unsigned char* texel = &out[(static_cast<std::size_t>(row) * across + column) * 4];
            switch (kind) {
            case AtlasTexels::COLOUR:
                texel[0] = in[0];
                texel[1] = in[1];
                texel[2] = in[2];
                texel[3] = in[3];
                break;
            case AtlasTexels::OPAQUE:
                texel[0] = in[0];
                texel[1] = in[1];
                texel[2] = in[2];
                texel[3] = 255;
                break;
            case AtlasTexels::WHITE_ALPHA:
                texel[0] = 255;
                texel[1] = 255;
                texel[2] = 255;
                texel[3] = in[3];
                break;
            }
        }
    }
    return out;
}
