#include "data/lump_kinds.hpp"
#include "data/record_parts.hpp"
#include "data/rpg.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

// The table of lump kinds is the one description the loader, the writer, the inspector and the
// exporter share: its rows and the record parts must name each other.
TEST(LumpKinds, EveryKindFillsARecordPartAndEveryPartIsWrittenByOneKind) {
    std::map<std::string, int> writers;
    int number = 0;
    for (const LumpKind& kind : lumpKinds()) {
        EXPECT_EQ(kind.number, ++number);
        EXPECT_EQ(lumpKind(kind.number), &kind);
        SCOPED_TRACE(std::string(kind.label));
        ASSERT_NE(findRecordPart(kind.part), nullptr) << kind.part;
        bool perMap = kind.match == NameMatch::MapDigits || kind.match == NameMatch::MapNumbered;
        // Lumps of one map fill parts held per map (a few lumps fill one part of every map).
        EXPECT_TRUE(!perMap || findRecordPart(kind.part)->perMap);
        writers[std::string(kind.part)] += kind.writeOrder > 0 ? 1 : 0;
        EXPECT_EQ(kind.writeOrder > 0, kind.write != nullptr);
    }
    EXPECT_EQ(lumpKind(0), nullptr);
    EXPECT_EQ(lumpKind(41), nullptr);
    for (const RecordPart& part : recordParts()) {
        if (part.name != "map") {
            EXPECT_EQ(writers[std::string(part.name)], 1) << part.name;
        }
    }
    // The writer's order is a sequence without gaps or repeats.
    int place = 0;
    for (const LumpKind* kind : writtenKinds()) {
        EXPECT_EQ(kind->writeOrder, ++place) << kind->part;
    }
    EXPECT_EQ(writtenLumpName(*writtenKind("hero"), "GAME"), "GAME.DT0");
    EXPECT_EQ(writtenLumpName(*writtenKind("defpass"), "GAME"), "DEFPASS.BIN");
    EXPECT_EQ(writtenLumpName(*writtenKind("map-name"), "GAME"), "GAME.MN");
}

// A record size said by a record type must be the size its writer produces: a new record of
// every part of fixed size encodes to exactly that many bytes, and the loader's record size for a
// kind is its part's.
TEST(LumpKinds, RecordSizesAreTheSizesTheWritersProduce) {
    RPG rpg;
    rpg.maps[0];
    for (const RecordPart& part : recordParts()) {
        if (part.imageSize == 0) {
            continue;
        }
        part.resize(rpg, 0, 1);
        EXPECT_EQ(part.encode(rpg, 0, 0).size(), static_cast<std::size_t>(part.imageSize))
            << part.name;
    }
    for (const LumpKind& kind : lumpKinds()) {
        const int imageSize = findRecordPart(kind.part)->imageSize;
        if (kind.recordSize > 0 && imageSize > 0) {
            EXPECT_EQ(kind.recordSize, imageSize) << kind.label;
        }
    }
}
