#include "pictures/backdrop.hpp"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr int planes = 4;
constexpr int bytesPerPlaneRow = Backdrop::width / planes;
constexpr int bytesPerPlane = bytesPerPlaneRow * Backdrop::height;

// One file row of each plane; pixel x of the picture row is byte x / 4 of plane x % 4.
using PlaneRows = std::array<const unsigned char*, planes>;
using PlaneRowsOut = std::array<unsigned char*, planes>;

// Every 16 bytes of the four planes give 64 pixels; a row is 5 such steps.
constexpr int step = 16;
static_assert(bytesPerPlaneRow % step == 0);

void interleaveRow(PlaneRows in, unsigned char* __restrict out) {
#if defined(__SSE2__)
    for (int i = 0; i < bytesPerPlaneRow; i += step) {
        auto load = [&](int p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in[p] + i));
        };
        const __m128i p0 = load(0), p1 = load(1), p2 = load(2), p3 = load(3);
        const __m128i low01 = _mm_unpacklo_epi8(p0, p1), high01 = _mm_unpackhi_epi8(p0, p1);
        const __m128i low23 = _mm_unpacklo_epi8(p2, p3), high23 = _mm_unpackhi_epi8(p2, p3);
        auto* to = reinterpret_cast<__m128i*>(out + planes * i);
        _mm_storeu_si128(to, _mm_unpacklo_epi16(low01, low23));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(low01, low23));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(high01, high23));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(high01, high23));
    }
#else
    const unsigned char* __restrict p0 = in[0];
    const unsigned char* __restrict p1 = in[1];
    const unsigned char* __restrict p2 = in[2];
    const unsigned char* __restrict p3 = in[3];
    for (int i = 0; i < bytesPerPlaneRow; ++i) {
        out[planes * i] = p0[i];
        out[planes * i + 1] = p1[i];
        out[planes * i + 2] = p2[i];
        out[planes * i + 3] = p3[i];
    }
#endif
}

void splitRow(const unsigned char* __restrict in, PlaneRowsOut out) {
#if defined(__SSE2__)
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    // Even and odd bytes of two vectors, each packed into one.
    auto evens = [&](__m128i a, __m128i b) {
        return _mm_packus_epi16(_mm_and_si128(a, lowBytes), _mm_and_si128(b, lowBytes));
    };
    auto odds = [](__m128i a, __m128i b) {
        return _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
    };
    for (int i = 0; i < bytesPerPlaneRow; i += step) {
        const auto* from = reinterpret_cast<const __m128i*>(in + planes * i);
        const __m128i v0 = _mm_loadu_si128(from), v1 = _mm_loadu_si128(from + 1);
        const __m128i v2 = _mm_loadu_si128(from + 2), v3 = _mm_loadu_si128(from + 3);
        // Planes 0 and 2 alternate in the even bytes, 1 and 3 in the odd ones.
        const __m128i even01 = evens(v0, v1), even23 = evens(v2, v3);
        const __m128i odd01 = odds(v0, v1), odd23 = odds(v2, v3);
        auto store = [&](int p, __m128i bytes) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out[p] + i), bytes);
        };
        store(0, evens(even01, even23));
        store(2, odds(even01, even23));
        store(1, evens(odd01, odd23));
        store(3, odds(odd01, odd23));
    }
#else
    unsigned char* __restrict p0 = out[0];
    unsigned char* __restrict p1 = out[1];
    unsigned char* __restrict p2 = out[2];
    unsigned char* __restrict p3 = out[3];
    for (int i = 0; i < bytesPerPlaneRow; ++i) {
        p0[i] = in[planes * i];
        p1[i] = in[planes * i + 1];
        p2[i] = in[planes * i + 2];
        p3[i] = in[planes * i + 3];
    }
#endif
}

// Runs `row(planarRow, pixels)` for every row: the row's offset in plane 0 and the start of its
// pixels. The file's top row is the picture's row 199; the rows go through the pixels in the
// order they lie in memory, which keeps the caches streaming (twice as fast as file order).
template <class Row> void forEachRow(Row row) {
    for (int pixelRow = 0; pixelRow < Backdrop::height; ++pixelRow) {
        row((Backdrop::height - 1 - pixelRow) * bytesPerPlaneRow, pixelRow * Backdrop::width);
    }
}

template <class Byte> std::array<Byte*, planes> planeRows(Byte* planar, int at) {
    return {planar + at, planar + at + bytesPerPlane, planar + at + 2 * bytesPerPlane,
            planar + at + 3 * bytesPerPlane};
}
} // namespace

Lump& operator>>(Lump& lump, Backdrop& backdrop) {
    auto block = lump.readBlock(Backdrop::byteCount);
    if (!block.empty()) {
        readBackdrop(block.first<Backdrop::byteCount>(), backdrop);
    }
    return lump;
}

void readBackdrop(std::span<const unsigned char, Backdrop::byteCount> planar, Backdrop& backdrop) {
    forEachRow([&](int at, int pixels) {
        interleaveRow(planeRows(planar.data(), at), backdrop.pixels.data() + pixels);
    });
}

void writeBackdrop(Lump& lump, const Backdrop& backdrop) {
    std::span<unsigned char> room = lump.writeRoom(Backdrop::byteCount);
    if (!room.empty()) {
        writeBackdrop(backdrop, room.first<Backdrop::byteCount>());
    }
}

void writeBackdrop(const Backdrop& backdrop, std::span<unsigned char, Backdrop::byteCount> planar) {
    forEachRow([&](int at, int pixels) {
        splitRow(backdrop.pixels.data() + pixels, planeRows(planar.data(), at));
    });
}
