#include "pictures/backdrop.hpp"

#include <vector>

namespace {
constexpr int planes = 4;
constexpr int bytesPerPlaneRow = Backdrop::width / planes;
constexpr int bytesPerPlane = bytesPerPlaneRow * Backdrop::height;

// Runs `move(planarBytes, pixels)` for every row: the row's 80 bytes in each of the four planes
// and its 320 pixels, pixel x being byte x / 4 of plane x % 4.
template <class Move> void forEachPlanarRow(Move move) {
    for (int y = 0; y < Backdrop::height; ++y) {
        // The file's top row is the picture's row 199.
        move(y * bytesPerPlaneRow, (Backdrop::height - 1 - y) * Backdrop::width);
    }
}
} // namespace

Lump& operator>>(Lump& lump, Backdrop& backdrop) {
    auto block = lump.readBlock(Backdrop::byteCount);
    if (block.empty()) {
        return lump;
    }
    const unsigned char* in = block.data();
    forEachPlanarRow([&](int file, int pixel) {
        unsigned char* row = backdrop.pixels.data() + pixel;
        const unsigned char* plane = in + file;
        for (int i = 0; i < bytesPerPlaneRow; ++i, row += planes, ++plane) {
            row[0] = plane[0];
            row[1] = plane[bytesPerPlane];
            row[2] = plane[2 * bytesPerPlane];
            row[3] = plane[3 * bytesPerPlane];
        }
    });
    return lump;
}

void writeBackdrop(Lump& lump, const Backdrop& backdrop) {
    std::vector<char> out(Backdrop::byteCount);
    forEachPlanarRow([&](int file, int pixel) {
        const unsigned char* row = backdrop.pixels.data() + pixel;
        char* plane = out.data() + file;
        for (int i = 0; i < bytesPerPlaneRow; ++i, row += planes, ++plane) {
            plane[0] = static_cast<char>(row[0]);
            plane[bytesPerPlane] = static_cast<char>(row[1]);
            plane[2 * bytesPerPlane] = static_cast<char>(row[2]);
            plane[3 * bytesPerPlane] = static_cast<char>(row[3]);
        }
    });
    lump.writeBuffer(out.data(), Backdrop::byteCount);
}
