#pragma once

#include "io/lump.hpp"

#include <array>

// The definition of a non-player character of one map: its look, how it moves and reacts, the
// text box it shows and the tags that make it appear. 15 words on file.
class NPC {
  public:
    static constexpr int recordSize = 30;

    enum Activation {
        USE_KEY = 0,
        INERT = 1,
        STEP_ON = 2,
    };

    short getPicture() const { return picture; }
    short getPalette() const { return palette; }
    // 0..8; any other stored value moves as 0.
    short getMoveType() const;
    // Pixels per map update, or -1 for an unknown speed code.
    short getSpeed() const;
    short getTextbox() const { return textbox; }
    Activation getActivationType() const;
    short getTag1() const { return tag1; }
    short getTag2() const { return tag2; }
    // The tag that gates a once-only NPC (stored value + 1000), or 0 when it is not once-only.
    short getUsable() const;

    bool operator==(const NPC&) const = default;

    short picture = 0;
    short palette = 0;
    short moveType = 0;
    short speed = 0;
    short textbox = 0;
    std::array<short, 3> unused5to7{};
    short activation = 0;
    short tag1 = 0;
    short tag2 = 0;
    short usable = 0;
    std::array<short, 3> unused12to14{};
};

template <class IO> void transfer(IO& io, NPC& npc) {
    io.number(npc.picture);
    io.number(npc.palette);
    io.number(npc.moveType);
    io.number(npc.speed);
    io.number(npc.textbox);
    io.numbers(npc.unused5to7);
    io.number(npc.activation);
    io.number(npc.tag1);
    io.number(npc.tag2);
    io.number(npc.usable);
    io.numbers(npc.unused12to14);
}

Lump& operator>>(Lump& lump, NPC& npc);
Lump& operator<<(Lump& lump, NPC& npc);
