/*
 * Keeps the whole stream in one buffer with a cursor. Reads take bytes at the cursor, mostly
 * through readBlock; writes go through put and writeRoom, and close() sends the collected bytes to
 * the file. A failed read sets failState, after which delivering() holds back further reads until
 * the lump is opened anew. The string methods are built on these primitives and use fixed-size
 * fields, so the cursor moves by the field's size whatever the text's length.
 */
#include "io/lump.hpp"

#include "io/file_read.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

#include <sys/stat.h>

namespace {

constexpr unsigned char bsaveMarker = 0xFD;

} // namespace

Lump::Lump() = default;
// A null name becomes an empty one, since a std::string must not be built from a null pointer.
Lump::Lump(const char* name) : fileName(name ? name : "") {}
Lump::Lump(std::string name) : fileName(std::move(name)) {}

Lump Lump::fromBytes(std::vector<unsigned char> bytes) {
    Lump lump;
    lump.data = std::move(bytes);
    lump.reading = true;
    lump.open = true;
    lump.memoryOnly = true;
    return lump;
}

Lump Lump::fromBytes(std::span<const unsigned char> bytes) {
    return fromBytes(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

Lump Lump::lending(std::span<const unsigned char> bytes) {
    // The lump is set up over no bytes of its own; setting `lent` then makes view() and size() use
    // the caller's bytes.
    Lump lump = fromBytes(std::vector<unsigned char>());
    lump.lent = bytes;
    return lump;
}

Lump Lump::inMemory() {
    Lump lump;
    lump.open = true;
    lump.memoryOnly = true;
    return lump;
}

Lump Lump::inMemoryAfter(std::vector<unsigned char> bytes) {
    Lump lump = inMemory();
    lump.data = std::move(bytes);
    // The cursor starts at the end, so the first write appends instead of overwriting the given
    // bytes.
    lump.position = lump.size();
    return lump;
}

Lump::Lump(Lump&& other) noexcept {
    *this = std::move(other);
}

Lump& Lump::operator=(Lump&& other) noexcept {
    if (this != &other) {
        if (output) {
            std::fclose(output);
        }
        fileName = std::move(other.fileName);
        data = std::move(other.data);
        // Moving an optional leaves its source engaged, so it is emptied here; the source would
        // otherwise still view the lent bytes.
        lent = std::exchange(other.lent, std::nullopt);
        scratch = std::move(other.scratch);
        output = std::exchange(other.output, nullptr);
        openErrorText = std::move(other.openErrorText);
        position = other.position;
        blockEnd = other.blockEnd;
        blockSize = other.blockSize;
        overreach = other.overreach;
        delimiter = other.delimiter;
        consumeDelimiter = other.consumeDelimiter;
        reading = other.reading;
        // With `open` false and `output` null, the source's destructor neither writes nor closes
        // the file a second time.
        open = std::exchange(other.open, false);
        memoryOnly = other.memoryOnly;
        eofState = other.eofState;
        failState = other.failState;
        overreachWithheld = other.overreachWithheld;
    }
    return *this;
}

Lump::~Lump() {
    // A writing lump still open puts its bytes into the file here, but nobody learns of an error;
    // call close() and then failed() where that matters.
    if (open && !reading) {
        close();
    } else if (output) {
        std::fclose(output);
    }
}

bool Lump::read() {
    if (open) {
        return false;
    }
    reading = true;
    data.clear();
    // view() prefers lent bytes, so a span left from before would hide the file read below.
    lent.reset();
    position = 0;
    eofState = failState = false;
    openErrorText.clear();
    if (readWholeFile(fileName, {archiveFileLimit}, data, openErrorText)) {
        open = true;
    } else {
        failState = true;
    }
    return open;
}

bool Lump::write() {
    if (open) {
        return false;
    }
    reading = false;
    data.clear();
    lent.reset();
    position = 0;
    eofState = failState = false;
    openErrorText.clear();
    // The file is created or emptied now, while its contents arrive only in close().
    output = std::fopen(fileName.c_str(), "wb");
    if (output) {
        open = true;
    } else {
        openErrorText = std::strerror(errno);
        failState = true;
    }
    return open;
}

// The result says whether the lump was open, not whether the bytes were written: a short fwrite or
// a failing fclose shows only in failed().
bool Lump::close() {
    if (!open) {
        return false;
    }
    open = false;
    if (output) {
        bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), output) == data.size();
        // fclose stands first so that && cannot skip it after a failed fwrite.
        ok = (std::fclose(output) == 0) && ok;
        output = nullptr;
        if (!ok) {
            failState = true;
        }
    }
    return true;
}

bool Lump::eof() const {
    return !open || eofState;
}

void Lump::setDelim(char d, bool consume) {
    delimiter = d;
    consumeDelimiter = consume;
}

void Lump::requireOpen() const {
    if (!open) {
        std::fputs("Lump not open\n", stderr);
        std::exit(1);
    }
}

void Lump::fail() {
    eofState = true;
    failState = true;
}

std::int64_t Lump::bytesLeft() const {
    // The cursor may stand past the end after a move, which would make this negative.
    std::int64_t left = size() - position;
    return left > 0 ? left : 0;
}

std::int64_t Lump::bytesBacked() const {
    std::int64_t inBlock = std::max<std::int64_t>(blockEnd - position, 0);
    // The comparison avoids overflow, as the allowance starts at INT64_MAX. With 10 bytes left in
    // the block, an allowance of 4 and 100 bytes of data left, the result is 14.
    std::int64_t backed = overreach > INT64_MAX - inBlock ? INT64_MAX : inBlock + overreach;
    return std::min(bytesLeft(), backed);
}

std::int64_t Lump::bytesBackedOf(std::int64_t wanted) {
    wanted = std::max<std::int64_t>(wanted, 0);
    std::int64_t backed = std::min(wanted, bytesBacked());
    // Only a cut made by the allowance counts. Wanting 20 with 14 backed and 100 left is noted;
    // with just 12 left, both sides are 12 and nothing is noted.
    if (backed < std::min(wanted, bytesLeft())) {
        overreachWithheld = true;
    }
    return backed;
}

bool Lump::allowsPast(std::int64_t past) {
    // Nothing is subtracted from the allowance here.
    if (past <= overreach) {
        return true;
    }
    overreachWithheld = true;
    return false;
}

bool Lump::delivering() const {
    // eofState is not asked, because text that runs up to the end of the data sets it without
    // failing.
    return open && reading && !failState;
}

std::span<const unsigned char> Lump::readBlock(int count) {
    if (count <= 0 || !delivering()) {
        return {};
    }
    std::size_t want = static_cast<std::size_t>(count);
    const std::span<const unsigned char> bytes = view();
    if (position >= 0 && static_cast<std::uint64_t>(position) + want <= bytes.size()) {
        auto block = bytes.subspan(static_cast<std::size_t>(position), want);
        position += count;
        return block;
    }
    // The read that runs into the end: what is there, zeros after it.
    scratch.assign(want, 0);
    // At position 8 of 10 bytes, a read of 4 gives two real bytes and two zeros, and leaves the
    // cursor at 10. A cursor already past the end stays where it is.
    std::int64_t have = std::min<std::int64_t>(bytesLeft(), count);
    if (have > 0) {
        std::memcpy(scratch.data(), bytes.data() + position, static_cast<std::size_t>(have));
    }
    position = std::max<std::int64_t>(position, size());
    fail();
    return scratch;
}

void Lump::readBuffer(char* buffer, int count) {
    if (count <= 0 || !buffer) {
        return;
    }
    auto block = readBlock(count);
    // An empty block leaves the destination untouched, whereas a read cut short by the end
    // overwrites it, zeros included.
    if (!block.empty()) {
        std::memcpy(buffer, block.data(), block.size());
    }
}

void Lump::put(const unsigned char* bytes, std::size_t count) {
    if (!open || reading || count == 0) {
        return;
    }
    std::size_t at = static_cast<std::size_t>(position);
    if (at == data.size()) {
        // The usual case, written on at the end: no zeros first.
        data.insert(data.end(), bytes, bytes + count);
    } else {
        // A cursor moved past the end leaves a gap that is filled with zeros: size 4, position 6
        // and two bytes give size 8, with bytes 4 and 5 zero.
        if (data.size() < at + count) {
            data.resize(at + count, 0);
        }
        std::memcpy(data.data() + at, bytes, count);
    }
    position += static_cast<std::int64_t>(count);
}

std::span<unsigned char> Lump::writeRoom(std::size_t count) {
    if (!open || reading || count == 0) {
        return {};
    }
    const std::size_t at = static_cast<std::size_t>(position);
    const std::size_t end = at + count;
    if (at < data.size()) {
        // Written over: zeros there as well.
        std::fill(data.begin() + static_cast<std::ptrdiff_t>(at),
                  data.begin() + static_cast<std::ptrdiff_t>(std::min(end, data.size())), 0);
    }
    // resize zeroes only what it adds. With size 6, position 3 and count 5, the fill above clears
    // bytes 3 to 5 and this adds 6 and 7. Growing may move the buffer, which ends the life of
    // earlier spans.
    if (data.size() < end) {
        data.resize(end, 0);
    }
    position += static_cast<std::int64_t>(count);
    return {data.data() + at, count};
}

void Lump::reserve(std::size_t count) {
    if (open && !reading) {
        data.reserve(std::max(data.size(), static_cast<std::size_t>(position)) + count);
    }
}

void Lump::writeBuffer(const char* buffer, int count) {
    if (count <= 0 || !buffer) {
        return;
    }
    put(reinterpret_cast<const unsigned char*>(buffer), static_cast<std::size_t>(count));
}

void Lump::readText(std::span<char> buffer) {
    if (buffer.empty() || !delivering()) {
        return;
    }
    const std::size_t maxChars = buffer.size() - 1;
    const std::span<const unsigned char> bytes = view();
    std::size_t stored = 0;
    while (true) {
        if (position >= static_cast<std::int64_t>(bytes.size())) {
            // Ran into the end; an empty read also fails.
            eofState = true;
            if (stored == 0) {
                failState = true;
            }
            break;
        }
        char c = static_cast<char>(bytes[static_cast<std::size_t>(position)]);
        // The delimiter is tested before the room, so a text that exactly fills the buffer still
        // succeeds. With room for 3 characters, "abc" plus delimiter is fine, while "abcd" stores
        // "abc", leaves the d unread and fails if delimiters are consumed.
        if (c == delimiter) {
            if (consumeDelimiter) {
                ++position;
            }
            break;
        }
        if (stored == maxChars) {
            if (consumeDelimiter) {
                failState = true;
            }
            break;
        }
        buffer[stored++] = c;
        ++position;
    }
    buffer[stored] = '\0';
}

Lump& operator<<(Lump& lump, const char* text) {
    if (text) {
        lump.put(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
    }
    return lump;
}

Lump& operator>>(Lump& lump, short& value) {
    lump.requireOpen();
    auto b = lump.readBlock(2);
    if (b.empty()) {
        return lump;
    }
    // The low byte comes first: 34 12 gives 0x1234.
    value = static_cast<short>(b[0] | (b[1] << 8));
    return lump;
}

Lump& operator<<(Lump& lump, const short& value) {
    lump.requireOpen();
    auto v = static_cast<unsigned short>(value);
    unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)};
    lump.put(b, 2);
    return lump;
}

Lump& operator>>(Lump& lump, int& value) {
    lump.requireOpen();
    auto b = lump.readBlock(4);
    if (b.empty()) {
        return lump;
    }
    // The high word comes first, but each word has its low byte first: 0x12345678 is stored as 34
    // 12 78 56. The writing operator must keep the same order.
    std::uint32_t v = (std::uint32_t{b[0]} << 16) | (std::uint32_t{b[1]} << 24) | b[2] |
                      (std::uint32_t{b[3]} << 8);
    value = static_cast<int>(v);
    return lump;
}

Lump& operator<<(Lump& lump, const int& value) {
    lump.requireOpen();
    auto v = static_cast<std::uint32_t>(value);
    unsigned char b[4] = {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24),
                          static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    lump.put(b, 4);
    return lump;
}

bool Lump::readBSAVE() {
    char marker = 0;
    readBuffer(&marker, 1);
    // If nothing was delivered, the marker is still 0 and the test fails. A wrong marker has been
    // consumed all the same.
    if (static_cast<unsigned char>(marker) != bsaveMarker) {
        return false;
    }
    short ignored;
    *this >> ignored >> ignored >> ignored;
    return true;
}

void Lump::writeBSAVE(short length) {
    char marker = static_cast<char>(bsaveMarker);
    writeBuffer(&marker, 1);
    const short segment = static_cast<short>(0x9999);
    const short offset = 0;
    *this << segment << offset << length;
}

// Copies `length` characters (clamped to 0..capacity) from a field whose characters are
// `unitSize` bytes apart, then skips to the end of the field of `fieldBytes` (prefix excluded).
void Lump::readString(char* buffer, int length, int capacity, int unitSize, int fieldBytes) {
    // The whole field is read before the length is applied, so the cursor ends up behind the field
    // even for a short or negative length.
    auto field = readBlock(fieldBytes);
    // A prefix that ran into the end leaves no field: the string is empty.
    if (field.size() < static_cast<std::size_t>(std::max(fieldBytes, 0))) {
        length = 0;
    }
    length = std::clamp(length, 0, std::max(capacity, 0));
    for (int k = 0; k < length; ++k) {
        // With a `unitSize` of 2 the characters come from bytes 0, 2, 4 and so on; the bytes
        // between are dropped.
        buffer[k] = static_cast<char>(field[static_cast<std::size_t>(k * unitSize)]);
    }
    buffer[length] = '\0';
}

void Lump::readVSTRbb(char* buffer, int n) {
    // Once delivering() holds, readBlock(1) returns one byte even at the end of the data, so
    // prefix[0] exists.
    if (n < 1 || !delivering()) {
        return;
    }
    auto prefix = readBlock(1);
    // The length is signed: a stored 200 becomes -56, which readString clamps to an empty string.
    int length = static_cast<signed char>(prefix[0]);
    readString(buffer, length, n - 1, 1, n - 1);
}

void Lump::readVSTRb(char* buffer, int n) {
    requireOpen();
    if (!delivering()) {
        return;
    }
    short length = 0;
    *this >> length;
    // `n` includes the two prefix bytes: 22 means 20 characters and 22 bytes in the stream.
    // `buffer` needs n - 1 bytes with the NUL.
    readString(buffer, length, n - 2, 1, n - 2);
}

void Lump::readVSTRi(char* buffer, int n) {
    requireOpen();
    if (!delivering()) {
        return;
    }
    short length = 0;
    *this >> length;
    // Here `n` counts two-byte units, the prefix being one: 21 means 20 characters in 40 bytes, 42
    // with the prefix.
    readString(buffer, length, n - 1, 2, 2 * n - 2);
}

void Lump::readFSTRi(char* buffer, int n) {
    // Same field as readVSTRi; a stored length beyond the field is cut to it as well.
    readVSTRi(buffer, n);
}

// Writes the characters of `text` (cut to `capacity`) `unitSize` bytes apart and zero padding up
// to `fieldBytes`; the length prefix of `prefixBytes` (1 or 2) comes first.
void Lump::writeString(const char* text, int capacity, int unitSize, int fieldBytes,
                       int prefixBytes) {
    int length = text ? static_cast<int>(std::strlen(text)) : 0;
    // The cut comes before the prefix is written, so the stored length never exceeds the capacity.
    length = std::clamp(length, 0, std::max(capacity, 0));
    if (prefixBytes == 1) {
        char prefix = static_cast<char>(length & 0xFF);
        writeBuffer(&prefix, 1);
    } else {
        *this << static_cast<short>(length);
    }
    // writeRoom hands out zeros, so padding and the bytes between characters need no writing. Its
    // span is empty when the lump is not writing, hence the size test in the loop.
    std::span<unsigned char> field = writeRoom(static_cast<std::size_t>(std::max(fieldBytes, 0)));
    for (int k = 0; k < length && static_cast<std::size_t>(k * unitSize) < field.size(); ++k) {
        field[static_cast<std::size_t>(k * unitSize)] = static_cast<unsigned char>(text[k]);
    }
}

void Lump::writeVSTRbb(const char* text, int n) {
    // Without requireOpen, a closed lump makes this write nothing, whereas the writers with a
    // two-byte prefix end the program.
    if (n < 1) {
        return;
    }
    writeString(text, n - 1, 1, n - 1, 1);
}

void Lump::writeVSTRb(const char* text, int n) {
    requireOpen();
    writeString(text, n - 2, 1, n - 2, 2);
}

void Lump::writeVSTRi(const char* text, int n) {
    requireOpen();
    writeString(text, n - 1, 2, 2 * n - 2, 2);
}

void Lump::writeFSTRi(const char* text, int n) {
    writeVSTRi(text, n);
}

void Lump::moveTo(std::int64_t target) {
    // A target before the start fails the stream and lands on 0. One past the end is accepted: a
    // later read fails there, and a later write fills the gap.
    if (target < 0) {
        failState = true;
        target = 0;
    }
    position = target;
}

void Lump::setAlignment(std::int64_t n) {
    // The block is counted from the cursor: at position 7, an `n` of 100 ends it at 107, and
    // realign() goes there whether too little or too much was read.
    blockEnd = position + n;
    // Only the low 32 bits are kept, so 4294967295 becomes -1 here while blockEnd uses the full
    // value.
    blockSize = static_cast<int>(static_cast<std::uint32_t>(n));
}

void Lump::realign() {
    moveTo(blockEnd);
}
void Lump::forward(int n) {
    moveTo(position + n);
}
void Lump::backward(int n) {
    // The subtraction is done in 64 bits, so even the lowest int needs no negation that could
    // overflow.
    moveTo(position - n);
}
