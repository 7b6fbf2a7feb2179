/*
 * Reads and writes the general data record through its header's transfer template.
 */
#include "data/general_data.hpp"

Lump& operator>>(Lump& lump, GeneralData& general) {
    return readRecord(lump, general);
}
Lump& operator<<(Lump& lump, GeneralData& general) {
    return writeRecord(lump, general);
}
