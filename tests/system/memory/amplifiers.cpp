#include "amplifiers.hpp"

#include "data/archive_writer.hpp"

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int highestMap = 32767;

Bytes written(const std::function<void(Lump&)>& fill) {
    Lump lump = Lump::inMemory();
    fill(lump);
    return lump.bytes();
}

// A layer header that declares width x height cells and holds none of them.
Bytes layerHeader(short width, short height) {
    return written([&](Lump& lump) {
        lump.writeBSAVE(0);
        lump << width << height;
    });
}

// Bytes for the records of short lumps to run into: without them the file would end first.
void addFiller(ArchiveWriter& archive, std::size_t bytes) {
    archive.addLump("FILLER", Bytes(bytes, 1));
}

// One lump of the kind for each map number, `lumps` lumps from the highest number down.
Bytes everyMapNumber(char kind, int lumps, const Bytes& data, std::size_t filler) {
    ArchiveWriter archive;
    for (int k = 0; k < lumps; ++k) {
        archive.addLump(std::to_string(highestMap - k) + "." + kind, data);
    }
    addFiller(archive, filler);
    return archive.bytes();
}

Bytes tinyMapHeaderBins() {
    ArchiveWriter archive;
    archive.addLump("BINSIZE.BIN", written([](Lump& lump) {
                        for (short size : {0, 0, 0, 0, 1}) {
                            lump << size;
                        }
                    }));
    archive.addLump("G.MAP", Bytes(64 * 1024, 0));
    return archive.bytes();
}

Bytes hugeDeclaredSizes() {
    ArchiveWriter archive;
    archive.addLump("G.SAY", Bytes(1 << 20, 2), 0x7FFFFFF0);
    return archive.bytes();
}

// Lumps of one byte whose one record is read from the bytes after them.
Bytes recordsPastTheEnd() {
    ArchiveWriter archive;
    for (int k = 0; k < 2500; ++k) {
        archive.addLump(std::to_string(k) + ".MXS", Bytes{1});
        archive.addLump(std::to_string(k) + ".TIL", Bytes{1});
    }
    addFiller(archive, 1 << 20);
    return archive.bytes();
}

// Every map of the file has parts of these kinds (300 placements, 200 door links, NPC
// definitions) that name nothing, read from the bytes after lumps that hold none of them. The
// allowance for reading past lumps grows with the file, so a large filler lets more of them in.
Bytes mapPartsPastTheEnd(int maps, std::initializer_list<const char*> kinds, std::size_t filler) {
    ArchiveWriter archive;
    for (int k = 0; k < maps; ++k) {
        for (const char* kind : kinds) {
            archive.addLump(std::to_string(k) + kind, Bytes{});
        }
    }
    addFiller(archive, filler);
    return archive.bytes();
}

Bytes manyTinyLumps() {
    Bytes bytes;
    for (int k = 0; k < 1000000; ++k) {
        bytes.insert(bytes.end(), {0, 0, 0, 0, 0}); // an empty name and a size of 0
    }
    return bytes;
}

// NPC definitions whose pictures, palettes and text boxes do not exist: three problems each.
Bytes manyProblems() {
    ArchiveWriter archive;
    archive.addLump("0.T", written([](Lump& lump) {
                        lump.writeBSAVE(1);
                        lump << short{1} << short{1};
                        lump.writeBuffer("\0", 1);
                    }));
    constexpr int npcs = 100000;
    archive.addLump("0.N", written([&](Lump& lump) {
                        lump.writeBSAVE(0);
                        for (int i = 0; i < npcs; ++i) {
                            for (int word = 0; word < 15; ++word) {
                                lump << static_cast<short>(word < 2 || word == 4 ? 999 : 0);
                            }
                        }
                    }));
    return archive.bytes();
}

// Bytes that are no archive at all: a lump or two of noise, the rest a tail the exporter carries
// as text that the build reads back.
Bytes noise() {
    Bytes bytes(std::size_t{8} << 20);
    std::uint32_t state = 12345;
    for (unsigned char& b : bytes) {
        state = state * 1103515245 + 12345;
        b = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

// One unknown lump of 8 MB: carried whole.
Bytes oneBigUnknownLump() {
    ArchiveWriter archive;
    archive.addLump("BIG.BIN", Bytes(std::size_t{8} << 20, 0x5A));
    return archive.bytes();
}

} // namespace

std::vector<Amplifier> amplifiers() {
    std::vector<Amplifier> out;
    for (char kind : {'T', 'P', 'E', 'D', 'L', 'N'}) {
        out.push_back({std::string("highMapNumber_") + kind, everyMapNumber(kind, 1, {}, 0)});
        out.push_back({std::string("everyMapNumber_") + kind,
                       everyMapNumber(kind, highestMap + 1, {}, 4096)});
    }
    out.push_back({"tinyMapHeaderBins", tinyMapHeaderBins()});
    out.push_back({"hugeDeclaredSizes", hugeDeclaredSizes()});
    for (char kind : {'T', 'P', 'E'}) {
        out.push_back({std::string("hugeLayers_") + kind,
                       everyMapNumber(kind, 2000, layerHeader(32767, 32767), 1 << 20)});
    }
    out.push_back({"recordsPastTheEnd", recordsPastTheEnd()});
    out.push_back({"mapPartsPastTheEnd", mapPartsPastTheEnd(3000, {".L", ".D", ".N"}, 64 * 1024)});
    // Placements build the most from the bytes they read: four bytes and more a byte.
    out.push_back({"placementsPastBigFile",
                   mapPartsPastTheEnd(highestMap + 1, {".L"}, std::size_t{4} << 20)});
    out.push_back({"manyTinyLumps", manyTinyLumps()});
    out.push_back({"manyProblems", manyProblems()});
    out.push_back({"noise", noise()});
    out.push_back({"oneBigUnknownLump", oneBigUnknownLump()});
    return out;
}
