/*
 * Moves a formation record to and from a lump through one field list, and answers slot queries
 * with a range check.
 */
#include "data/enemy_formation.hpp"

#include "io/record_io.hpp"

namespace {
bool isSlot(int i) {
    return i >= 0 && i < EnemyFormation::slots;
}
} // namespace

int EnemyFormation::getEnemy(int i) const {
    // A stored 5 gives enemy 4, and a stored 0 gives -1.
    return isSlot(i) ? static_cast<short>(enemies[i] - 1) : -1;
}

int EnemyFormation::getPosX(int i) const {
    return isSlot(i) ? posX[i] : 0;
}
int EnemyFormation::getPosY(int i) const {
    return isSlot(i) ? posY[i] : 0;
}

template <class IO> void transfer(IO& io, EnemyFormation& formation) {
    // A slot's four numbers lie together in the record, though the struct splits them: 8 slots of
    // 8 bytes, then 16 bytes.
    for (int i = 0; i < EnemyFormation::slots; ++i) {
        io.number(formation.enemies[i]);
        io.number(formation.posX[i]);
        io.number(formation.posY[i]);
        io.number(formation.slotExtra[i]);
    }
    io.number(formation.backdrop);
    io.numbers(formation.numbersAfterBackdrop);
    io.bytes(formation.trailingBytes);
}

Lump& operator>>(Lump& lump, EnemyFormation& formation) {
    return readRecord(lump, formation);
}
Lump& operator<<(Lump& lump, EnemyFormation& formation) {
    return writeRecord(lump, formation);
}
