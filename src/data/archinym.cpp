#include "data/archinym.hpp"

#include <cstring>

Lump& operator>>(Lump& lump, Archinym& archinym) {
    lump.setDelim('\n', true);
    lump >> archinym.firstLine;
    // The first line may end in a DOS line end; the second is kept as read.
    std::size_t length = std::strlen(archinym.firstLine.data());
    if (length > 0 && archinym.firstLine[length - 1] == '\r') {
        archinym.firstLine[length - 1] = '\0';
    }
    lump >> archinym.secondLine;
    return lump;
}

Lump& operator<<(Lump& lump, Archinym& archinym) {
    // A line feed alone: the reader keeps a carriage return at the end of the second line, so a
    // DOS line end there would not come back unchanged.
    lump << archinym.firstLine.data() << "\n" << archinym.secondLine.data() << "\n";
    return lump;
}
