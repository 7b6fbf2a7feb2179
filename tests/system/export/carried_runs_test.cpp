#include "game_writer.hpp"
#include "source_writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// More than half of the bytes differ, counted one by one (past the base's end every byte does).
bool countedOneByOne(const Bytes& bytes, const Bytes& base) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        differing += i >= base.size() || bytes[i] != base[i];
    }
    return differing * 2 > bytes.size();
}

// Bytes that differ from the base at every `every`-th place from `first`, by one bit or a whole
// byte in turn: lone bytes in a word, runs, a half exactly, and bytes past a block of eight.
TEST(MostlyDiffer, CountsEveryDifferingByteAsOneByOneCountingDoes) {
    struct Case {
        std::size_t size;
        std::size_t baseSize;
        std::size_t first;
        std::size_t every;
    };
    const Case cases[] = {
        {0, 0, 0, 1},         {1, 1, 0, 1},         {2, 2, 0, 2},         {7, 7, 0, 2},
        {64, 64, 0, 2},       {64, 64, 1, 2},       {65, 65, 0, 2},       {100, 100, 3, 7},
        {100, 50, 0, 100},    {100, 49, 0, 100},    {130, 130, 0, 1},     {64000, 64000, 0, 2},
        {64000, 64000, 5, 3}, {64000, 64000, 0, 1}, {64003, 64003, 2, 2}, {17, 30, 16, 1},
    };
    for (const Case& c : cases) {
        Bytes base(c.baseSize);
        for (std::size_t i = 0; i < base.size(); ++i) {
            base[i] = static_cast<unsigned char>(i * 37 + 11);
        }
        Bytes bytes(c.size);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const unsigned char was = i < base.size() ? base[i] : 0;
            const bool differs = i >= c.first && (i - c.first) % c.every == 0;
            bytes[i] = differs ? static_cast<unsigned char>(was ^ (i % 2 ? 0x80 : 0xFF)) : was;
        }
        SCOPED_TRACE(testing::Message() << c.size << " bytes, base " << c.baseSize << ", from "
                                        << c.first << " every " << c.every);
        EXPECT_EQ(mostlyDiffer(bytes, base), countedOneByOne(bytes, base));
    }
}

// Colours counted a word at a time come to what counting pixel by pixel gives, with or without
// bytes past the last whole word, and for one colour throughout.
TEST(ColorCounts, AreWhatCountingPixelByPixelGives) {
    for (std::size_t size : {0, 1, 7, 8, 9, 15, 64000}) {
        for (bool one : {false, true}) {
            Bytes pixels(size);
            ColorCounts expected{};
            for (std::size_t i = 0; i < size; ++i) {
                pixels[i] = one ? 200 : static_cast<unsigned char>((i * 7 + i / 300) % 251);
                ++expected[pixels[i]];
            }
            EXPECT_EQ(countColors(pixels), expected) << size << (one ? " of one colour" : "");
        }
    }
}

} // namespace
