#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The byte stream through which a game archive is read and records are written.
//
// Reading loads the whole file into memory at once, so every primitive is a bounds-checked copy
// out of one buffer: no system call per field. Writing collects the bytes in memory and puts them
// into the file on close(). A Lump can also read from or write to memory alone, which is what
// tests, fuzzing and the archive writer use.
//
// A read that runs into the end of the data sets the end-of-file and failed states and delivers
// zeros for the missing bytes; every later read delivers nothing and leaves its destination as
// it was (as a failed stream does). On a closed Lump the transfers that do not end the program
// move no bytes either.
class Lump {
  public:
    // The marker byte and three words that begin a BSAVE block.
    static constexpr int bsaveHeaderBytes = 7;

    Lump();
    explicit Lump(const char* fileName);
    explicit Lump(std::string fileName);

    // A Lump already open for reading over the given bytes.
    static Lump fromBytes(std::vector<unsigned char> bytes);
    static Lump fromBytes(std::span<const unsigned char> bytes);
    // Reads `bytes` where they lie, without a copy: they must outlive the lump, which holds no
    // bytes of its own (bytes() and takeBytes() are empty; view() gives them).
    static Lump lending(std::span<const unsigned char> bytes);
    // A Lump already open for writing into memory; bytes() gives the result.
    static Lump inMemory();
    // The same, writing on after the given bytes (so that a lump is written in its archive's
    // buffer instead of being copied into it).
    static Lump inMemoryAfter(std::vector<unsigned char> bytes);

    Lump(Lump&&) noexcept;
    Lump& operator=(Lump&&) noexcept;
    Lump(const Lump&) = delete;
    Lump& operator=(const Lump&) = delete;
    ~Lump();

    // Open the named file for reading (read whole, at most archiveFileLimit bytes) or for writing;
    // false when it could not be opened (openError() says why) or the Lump is open already.
    bool read();
    bool write();
    bool close();
    bool eof() const;
    bool failed() const { return failState; }
    bool isOpen() const { return open; }
    // Whether a read can still deliver bytes: open for reading and not failed. Readers of whole
    // records ask it first so that a record the stream cannot deliver stays as it was.
    bool delivering() const;
    // Why opening failed (strerror text), empty when it did not.
    const std::string& openError() const { return openErrorText; }
    const std::string& getFileName() const { return fileName; }

    void setDelim(char delimiter, bool consumeDelimiter);
    // Text up to the delimiter, at most buffer.size() - 1 characters and a NUL after them. The
    // delimiter is consumed when setDelim says so; a longer text then fails the stream (else it
    // ends there). Running into the end sets the end-of-file state, and fails the stream when
    // nothing was read, as a stream's getline does.
    void readText(std::span<char> buffer);

    void readBuffer(char* buffer, int count);
    void writeBuffer(const char* buffer, int count);
    // Room for `count` bytes at the write position, which moves past them: zeros for the caller
    // to fill, valid until the next write. Empty when nothing is written (closed or reading).
    std::span<unsigned char> writeRoom(std::size_t count);
    // Memory for `count` more bytes after the write position, taken at once, when a writer knows
    // how much it will write (so that the data is not moved as it grows).
    void reserve(std::size_t count);

    // Exactly `count` bytes from the read position; the read that runs into the end gives 0 for
    // the missing bytes and fails the stream. Empty when nothing is delivered: the stream had
    // failed already, or is closed or writing. The span is valid until the next read.
    std::span<const unsigned char> readBlock(int count);

    bool readBSAVE();
    void writeBSAVE(short length);

    void readVSTRbb(char* buffer, int n);
    void readVSTRb(char* buffer, int n);
    void readVSTRi(char* buffer, int n);
    void readFSTRi(char* buffer, int n);
    void writeVSTRbb(const char* text, int n);
    void writeVSTRb(const char* text, int n);
    void writeVSTRi(const char* text, int n);
    void writeFSTRi(const char* text, int n);

    void setAlignment(std::int64_t n);
    void realign();
    int getBlockSize() const { return blockSize; }
    // Readers may run past the end of the current block into the bytes after it, but what they
    // build from those bytes is bounded by an allowance shared by the whole read, so that many
    // short lumps cannot each turn the rest of the file into records. bytesBacked() is how many
    // bytes from the read position a reader may turn into records: the rest of the block plus
    // the allowance, never past the end of the data. The allowance is unbounded until set.
    void setOverreachAllowance(std::int64_t bytes) { overreach = bytes; }
    std::int64_t overreachAllowance() const { return overreach; }
    std::int64_t bytesBacked() const;
    // How many of the `wanted` bytes from the read position a reader may turn into records
    // (bytesBacked(), at most `wanted`). When the allowance alone withholds bytes that the data
    // holds, the lump notes it (overreachCut()).
    std::int64_t bytesBackedOf(std::int64_t wanted);
    // Whether the allowance covers `past` more bytes read beyond the block; notes the cut when
    // not. For readers that keep count of the block themselves.
    bool allowsPast(std::int64_t past);
    // Whether the allowance withheld anything since the last clearOverreachCut().
    bool overreachCut() const { return overreachWithheld; }
    void clearOverreachCut() { overreachWithheld = false; }
    void forward(int n);
    void backward(int n);

    // Position of the read (or write) cursor from the start of the data.
    std::int64_t tell() const { return position; }
    // Size of the data being read, or written so far.
    std::int64_t size() const { return static_cast<std::int64_t>(view().size()); }
    // Bytes between the read position and the end of the data (0 past the end).
    std::int64_t bytesLeft() const;
    // Everything written so far (or the data being read).
    const std::vector<unsigned char>& bytes() const { return data; }
    // The data being read, lent or held.
    std::span<const unsigned char> view() const {
        return lent ? *lent : std::span<const unsigned char>(data);
    }
    // The bytes, handed over; the lump holds none after it.
    std::vector<unsigned char> takeBytes() { return std::move(data); }

    // readText into a whole array, never more than it holds.
    template <std::size_t N> friend Lump& operator>>(Lump& lump, char (&buffer)[N]) {
        lump.readText(buffer);
        return lump;
    }
    template <std::size_t N> friend Lump& operator>>(Lump& lump, std::array<char, N>& buffer) {
        lump.readText(buffer);
        return lump;
    }
    friend Lump& operator<<(Lump& lump, const char* text);
    friend Lump& operator>>(Lump& lump, short& value);
    friend Lump& operator<<(Lump& lump, const short& value);
    friend Lump& operator>>(Lump& lump, int& value);
    friend Lump& operator<<(Lump& lump, const int& value);

  private:
    void requireOpen() const;
    void fail();
    void moveTo(std::int64_t target);
    void put(const unsigned char* bytes, std::size_t count);
    void readString(char* buffer, int length, int capacity, int unitSize, int fieldBytes);
    void writeString(const char* text, int capacity, int unitSize, int fieldBytes, int prefixBytes);

    std::string fileName;
    std::vector<unsigned char> data;
    std::optional<std::span<const unsigned char>> lent;
    std::vector<unsigned char> scratch;
    std::FILE* output = nullptr;
    std::string openErrorText;
    std::int64_t position = 0;
    std::int64_t blockEnd = 0;
    int blockSize = 0;
    std::int64_t overreach = INT64_MAX;
    char delimiter = '\n';
    bool consumeDelimiter = true;
    bool reading = false;
    bool open = false;
    bool memoryOnly = false;
    bool eofState = false;
    bool failState = false;
    bool overreachWithheld = false;
};
