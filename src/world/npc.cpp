/*
 * Interprets the stored words when asked and leaves the fields as read, so unknown codes are still
 * there when the record is written.
 */
#include "world/npc.hpp"

#include "io/record_io.hpp"

short NPC::getMoveType() const {
    return moveType >= 0 && moveType <= 8 ? moveType : 0;
}

short NPC::getSpeed() const {
    // Code 3 is the fast speed; the others are pixels per update as they stand.
    switch (speed) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
        return speed;
    case 3:
        return 10;
    default:
        return -1;
    }
}

NPC::Activation NPC::getActivationType() const {
    if (activation == INERT || activation == STEP_ON) {
        return static_cast<Activation>(activation);
    }
    // Any stored value other than 1 or 2 counts as USE_KEY.
    return USE_KEY;
}

short NPC::getUsable() const {
    // A stored 25 gives tag 1025; 0 must stay 0, since it means no gate.
    return usable == 0 ? 0 : static_cast<short>(usable + 1000);
}

Lump& operator>>(Lump& lump, NPC& npc) {
    return readRecord(lump, npc);
}
Lump& operator<<(Lump& lump, NPC& npc) {
    return writeRecord(lump, npc);
}
