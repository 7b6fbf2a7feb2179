#pragma once

#include "data/archive_writer.hpp"
#include "data/rpg.hpp"
#include "io/lump.hpp"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Helpers that build archives and lump contents in memory for tests.
namespace fixture {

using Bytes = std::vector<unsigned char>;

// A database loaded from archive bytes, and what the loader printed on standard output.
struct Loaded {
    std::unique_ptr<RPG> rpg;
    std::string output;
};
Loaded load(const Bytes& archive);
Loaded load(const ArchiveWriter& archive);
// The database of an archive file, read as the player reads it.
std::unique_ptr<RPG> loadFile(const std::string& path);

// When RPGPLAY_RECORD_ARCHIVES names a folder, keeps a copy of `archive` there (named by its
// bytes), so that other tests can take every archive these tests generate.
void recordArchive(const Bytes& archive);

// What `fill` writes into an in-memory Lump.
Bytes written(const std::function<void(Lump&)>& fill);
// 16-bit little-endian words.
Bytes words(std::initializer_list<int> values);
// The 7-byte BSAVE header with the given length field.
Bytes bsaveHeader(int length = 0);
// `count` bytes of `value`.
Bytes filled(std::size_t count, unsigned char value = 0);
// The parts one after another.
Bytes concat(std::initializer_list<Bytes> parts);
// Stores a 16-bit little-endian word at `offset`, growing the bytes with zeros when needed.
void putWord(Bytes& bytes, std::size_t offset, int value);

// An archive of one lump.
Bytes oneLump(const std::string& name, const Bytes& data);

// One-byte backdrop lumps "0.MXS", "1.MXS" ...: each one's record reads the 63999 bytes of the
// file after its byte, as far as the allowance for reading past lumps lets it.
inline constexpr int backdropBytesPast = 63999;
void addShortBackdrops(ArchiveWriter& archive, int lumps);

} // namespace fixture
