/*
 * Gives the frames their size, looks them up by direction and step, and passes the whole set to
 * the shared frame routines.
 */
#include "pictures/walkabout_graphics.hpp"

#include "pictures/sprite_frames.hpp"

#include <utility>

WalkaboutGraphics::WalkaboutGraphics() {
    frames.fill(PaletteGraphics(frameSize, frameSize));
}

const PaletteGraphics* WalkaboutGraphics::getFrame(int direction, int frame) const {
    // Both parts are checked separately: direction 1 with frame 2 would otherwise land on element
    // 4, which belongs to direction 2.
    if (direction < 0 || direction >= directionCount || frame < 0 || frame >= framesPerDirection) {
        return nullptr;
    }
    return &frames[static_cast<std::size_t>(direction * framesPerDirection + frame)];
}

PaletteGraphics* WalkaboutGraphics::getFrame(int direction, int frame) {
    // Casting const away is valid because this overload runs on a non-const object.
    return const_cast<PaletteGraphics*>(std::as_const(*this).getFrame(direction, frame));
}

Lump& operator>>(Lump& lump, WalkaboutGraphics& set) {
    readFrames(lump, set.frames);
    return lump;
}

Lump& operator<<(Lump& lump, const WalkaboutGraphics& set) {
    writeFrames(lump, set.frames);
    return lump;
}

void writeColumnPacked(Lump& lump, const WalkaboutGraphics& set) {
    writeFramesColumnPacked(lump, set.frames);
}
