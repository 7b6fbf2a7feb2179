#include "pictures/backdrop.hpp"

#include <vector>

namespace {
constexpr int planes = 4;
constexpr int bytesPerPlaneRow = Backdrop::width / planes;
constexpr int bytesPerPlane = bytesPerPlaneRow * Backdrop::height;

// Runs `move(planarByteIndex, pixelIndex)` over the whole picture in file order.
template <class Move> void forEachPlanarByte(Move move) {
    for (int p = 0; p < planes; ++p) {
        for (int y = 0; y < Backdrop::height; ++y) {
            const int file = p * bytesPerPlane + y * bytesPerPlaneRow;
            // The file's top row is the picture's row 199.
            const int row = (Backdrop::height - 1 - y) * Backdrop::width + p;
            for (int i = 0; i < bytesPerPlaneRow; ++i) {
                move(file + i, row + planes * i);
            }
        }
    }
}
} // namespace

Lump& operator>>(Lump& lump, Backdrop& backdrop) {
    auto block = lump.readBlock(Backdrop::byteCount);
    if (block.empty()) {
        return lump;
    }
    const unsigned char* in = block.data();
    unsigned char* pixels = backdrop.pixels.data();
    forEachPlanarByte([&](int file, int pixel) { pixels[pixel] = in[file]; });
    return lump;
}

void writeBackdrop(Lump& lump, const Backdrop& backdrop) {
    std::vector<char> out(Backdrop::byteCount);
    forEachPlanarByte([&](int file, int pixel) {
        out[static_cast<std::size_t>(file)] = static_cast<char>(backdrop.pixels[pixel]);
    });
    lump.writeBuffer(out.data(), Backdrop::byteCount);
}
