/*
 * Checks sprite sets of eight frames: walkabout frames of 20 by 20 pixels take 200 bytes each,
 * hero frames of 32 by 40 take 640. The reader takes frames back to back in element order, and a
 * walkabout lookup of direction d and frame f finds element d * 2 + f. Both sets have two writers:
 * << writes the frames as their own << does, and writeColumnPacked gives the layout that the
 * reader turns back into an equal set.
 */
#include "pictures/hero_graphics.hpp"
#include "pictures/walkabout_graphics.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Record bytes whose first byte of frame f is f + 1 in both nibbles.
std::vector<unsigned char> framesMarked(int frames, int bytesPerFrame, int records = 1) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(frames * bytesPerFrame * records));
    for (int f = 0; f < frames * records; ++f) {
        // The high nibble is the frame's place in its record plus 1, the low nibble the record
        // number: f = 11 with 8 frames gives 4 and 1, so 0x41.
        bytes[static_cast<std::size_t>(f * bytesPerFrame)] =
            static_cast<unsigned char>(((f % frames + 1) << 4) | ((f / frames) & 0x0F));
    }
    return bytes;
}

template <class Set> void fillPattern(Set& set) {
    // The counter runs on across frames, so that frames differ: with 400 pixels each, frame 0
    // starts with 0 and frame 1 with 9.
    int n = 0;
    for (auto& frame : set.frames) {
        for (auto& pixel : frame.pixels) {
            pixel = static_cast<unsigned char>((n * 5 + n / 7) % 16);
            ++n;
        }
    }
}

} // namespace

TEST(WalkaboutGraphics, LumpOf3200BytesGivesTwoSetsInElementOrder) {
    auto lump = Lump::fromBytes(framesMarked(8, 200, 2));
    WalkaboutGraphics first, second;
    lump >> first >> second;
    EXPECT_EQ(lump.tell(), 3200);
    EXPECT_FALSE(lump.failed());
    // Top-left pixel (index 380) carries the frame mark; index 360 the record number.
    EXPECT_EQ(first.getFrame(0, 0)->getPixel(380), 1);
    EXPECT_EQ(first.getFrame(0, 1)->getPixel(380), 2); // byte 200
    EXPECT_EQ(first.getFrame(1, 0)->getPixel(380), 3); // byte 400
    EXPECT_EQ(first.getFrame(3, 1)->getPixel(380), 8);
    // The lookup returns the address of the stored frame, not of a copy: 3 * 2 + 1 = 7.
    EXPECT_EQ(first.getFrame(3, 1), &first.frames[7]);
    EXPECT_EQ(second.getFrame(0, 0)->getPixel(360), 1);
}

TEST(WalkaboutGraphics, FramesAreTwentySquareAndBadLookupsGiveNull) {
    WalkaboutGraphics set;
    for (const auto& frame : set.frames) {
        EXPECT_EQ(frame.getWidth(), 20);
        EXPECT_EQ(frame.getHeight(), 20);
    }
    struct Case {
        int direction;
        int frame;
    };
    // Direction and frame must each be checked. {2, -2} comes to 2 * 2 - 2 = 2 and {0, 2} also to
    // 2, both valid elements, so a check on the sum alone would return a wrong frame.
    for (Case c : {Case{4, 0}, Case{0, 2}, Case{-1, 0}, Case{0, -1}, Case{2, -2}}) {
        EXPECT_EQ(set.getFrame(c.direction, c.frame), nullptr) << c.direction << "," << c.frame;
    }
    const WalkaboutGraphics& constSet = set;
    EXPECT_EQ(constSet.getFrame(2, 1), &set.frames[5]);
}

TEST(WalkaboutGraphics, WritersGiveTheSpriteAndTheMirrorLayouts) {
    WalkaboutGraphics original;
    fillPattern(original);

    auto sprite = Lump::inMemory();
    sprite << original;
    ASSERT_EQ(sprite.bytes().size(), 1600u);
    auto frame = Lump::inMemory();
    frame << original.frames[1];
    EXPECT_TRUE(
        std::equal(frame.bytes().begin(), frame.bytes().end(), sprite.bytes().begin() + 200));

    auto mirror = Lump::inMemory();
    writeColumnPacked(mirror, original);
    ASSERT_EQ(mirror.bytes().size(), 1600u);
    auto in = Lump::fromBytes(mirror.bytes());
    WalkaboutGraphics copy;
    in >> copy;
    EXPECT_EQ(copy, original);
}

TEST(HeroGraphics, LumpOf5120BytesGivesOneSetOfEight32By40Frames) {
    auto lump = Lump::fromBytes(framesMarked(8, 640));
    HeroGraphics set;
    lump >> set;
    EXPECT_EQ(lump.tell(), 5120);
    for (int f = 0; f < 8; ++f) {
        const auto& frame = set.frames[static_cast<std::size_t>(f)];
        EXPECT_EQ(frame.getWidth(), 32);
        EXPECT_EQ(frame.getHeight(), 40);
        EXPECT_EQ(frame.getPixel(39 * 32), f + 1);
    }
}

TEST(HeroGraphics, WritersGiveTheSpriteAndTheMirrorLayouts) {
    HeroGraphics original;
    fillPattern(original);

    auto sprite = Lump::inMemory();
    sprite << original;
    ASSERT_EQ(sprite.bytes().size(), 5120u);
    auto last = Lump::inMemory();
    last << original.frames[7];
    // The last frame starts at 7 * 640 = 4480 and ends at 5120, the end of the bytes; the size
    // assertion above keeps this comparison in range.
    EXPECT_TRUE(
        std::equal(last.bytes().begin(), last.bytes().end(), sprite.bytes().begin() + 4480));

    auto mirror = Lump::inMemory();
    writeColumnPacked(mirror, original);
    auto in = Lump::fromBytes(mirror.bytes());
    HeroGraphics copy;
    in >> copy;
    EXPECT_EQ(copy, original);
}
