/*
 * Checks how a lump header is parsed from archive bytes: a name ended by a zero byte, then four
 * size bytes. Helpers build the byte images, and one table parses each from a given offset and
 * compares the result, or the lack of one.
 */
#include "io/lump_header.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The size may have fewer than four bytes, which is how the cut headers are made.
Bytes header(const std::string& name, Bytes size) {
    Bytes bytes(name.begin(), name.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), size.begin(), size.end());
    return bytes;
}

// Three bytes go in front, so the header then starts at offset 3.
Bytes withPrefix(Bytes bytes) {
    bytes.insert(bytes.begin(), {1, 2, 3});
    return bytes;
}

} // namespace

TEST(LumpHeader, NameAndSizeOrNothing) {
    struct Case {
        const char* what;
        Bytes archive;
        std::size_t at;
        bool found;
        std::string name;
        int size;
        bool sizeCut;
    };
    // The size is two 16-bit halves, each low byte first: 1, 0, 2, 1 gives 0x0001 and 0x0102,
    // together 0x10102. Bytes cut off count as zero, so 7, 0 gives 0x70000.
    const Case cases[] = {
        {"a whole header, the size's high half first", header("A.DT0", {1, 0, 2, 1}), 0, true,
         "A.DT0", 0x10102, false},
        {"a header after other bytes", withPrefix(header("X", {0, 0, 9, 0})), 3, true, "X", 9,
         false},
        {"an empty name", header("", {0, 0, 3, 0}), 0, true, "", 3, false},
        {"79 characters", header(std::string(79, 'n'), {0, 0, 0, 0}), 0, true, std::string(79, 'n'),
         0, false},
        {"80 characters run on", header(std::string(80, 'n'), {0, 0, 0, 0}), 0, false, "", 0,
         false},
        {"a name without its end", Bytes{'A', 'B'}, 0, false, "", 0, false},
        {"at the end", header("A", {}), 2, false, "", 0, false},
        {"a size cut after two bytes", header("CUT", {7, 0}), 0, true, "CUT", 0x70000, true},
        {"a negative size", header("N", {0xFF, 0xFF, 0xFF, 0xFF}), 0, true, "N", -1, false},
    };
    for (const Case& c : cases) {
        const auto parsed = parseLumpHeader(c.archive, c.at);
        ASSERT_EQ(parsed.has_value(), c.found) << c.what;
        if (parsed) {
            EXPECT_EQ(parsed->name, c.name) << c.what;
            EXPECT_EQ(parsed->declaredSize, c.size) << c.what;
            EXPECT_EQ(parsed->sizeCut, c.sizeCut) << c.what;
            // The name, its zero and four size bytes, even if the size is cut: "CUT" reports 8
            // where only 6 bytes exist.
            EXPECT_EQ(parsed->bytes(), c.name.size() + 5) << c.what;
        }
    }
}
