/*
 * Leaves growing and lookup to the owned-list helpers; writing the whole set returns the lump
 * untouched.
 */
#include "world/maptile_set.hpp"

#include "world/owned_list.hpp"

MaptileNode* MaptileSet::operator[](unsigned i) {
    return growTo(nodes, i);
}
MaptileNode* MaptileSet::at(unsigned i) {
    return findIn(nodes, i);
}
const MaptileNode* MaptileSet::at(unsigned i) const {
    return findIn(nodes, i);
}

Lump& operator<<(Lump& lump, MaptileSet&) {
    return lump;
}
