/*
 * Turns archive bytes into loaded databases and builds the byte vectors that tests feed in. Both
 * load overloads end in one path: the archive is recorded, wrapped in a Lump and streamed into a
 * fresh RPG while standard output is captured. The byte builders work on plain vectors, so their
 * results can be joined with concat or patched with putWord.
 */
#include "support/archive_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fixture {

void recordArchive(const Bytes& archive) {
    const char* folder = std::getenv("RPGPLAY_RECORD_ARCHIVES");
    if (!folder || !*folder) {
        return;
    }
    // Unsigned arithmetic wraps, so equal bytes give an equal name and a repeated archive
    // overwrites its own copy.
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char b : archive) {
        hash = (hash ^ b) * 1099511628211ull;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.rpg", static_cast<unsigned long long>(hash));
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()),
               static_cast<std::streamsize>(archive.size()));
}

Loaded load(const Bytes& archive) {
    recordArchive(archive);
    Loaded loaded{std::make_unique<RPG>(), {}};
    Lump lump = Lump::fromBytes(archive);
    // The capture brackets the extraction alone, so `output` holds what was printed during loading
    // and nothing from the steps before.
    testing::internal::CaptureStdout();
    lump >> *loaded.rpg;
    loaded.output = testing::internal::GetCapturedStdout();
    return loaded;
}

Loaded load(const ArchiveWriter& archive) {
    return load(archive.bytes());
}

std::unique_ptr<RPG> loadFile(const std::string& path) {
    auto rpg = std::make_unique<RPG>();
    Lump lump(path);
    lump.read();
    lump >> *rpg;
    lump.close();
    return rpg;
}

Bytes written(const std::function<void(Lump&)>& fill) {
    Lump lump = Lump::inMemory();
    fill(lump);
    return lump.bytes();
}

Bytes words(std::initializer_list<int> values) {
    Bytes out;
    out.reserve(values.size() * 2);
    for (int v : values) {
        // The low byte goes first: 300 is 0x012C and becomes 2C 01, and -1 becomes FF FF.
        out.push_back(static_cast<unsigned char>(v & 0xFF));
        out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    }
    return out;
}

Bytes bsaveHeader(int length) {
    return concat({{0xFD}, words({0x9999, 0, length})});
}

Bytes filled(std::size_t count, unsigned char value) {
    return Bytes(count, value);
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

void putWord(Bytes& bytes, std::size_t offset, int value) {
    // Offset 3 in a 2-byte vector grows it to 5 bytes, with byte 2 left zero.
    if (bytes.size() < offset + 2) {
        bytes.resize(offset + 2, 0);
    }
    bytes[offset] = static_cast<unsigned char>(value & 0xFF);
    bytes[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

Bytes oneLump(const std::string& name, const Bytes& data) {
    ArchiveWriter archive;
    archive.addLump(name, data);
    return archive.bytes();
}

void addShortBackdrops(ArchiveWriter& archive, int lumps) {
    for (int k = 0; k < lumps; ++k) {
        archive.addLump(std::to_string(k) + ".MXS", Bytes{1});
    }
}

} // namespace fixture
