// Megabytes of backdrops are written and carried records applied several at a time: the result
// must be what one record after another gives.
#include "data/carried_parts.hpp"
#include "data/lump_writers.hpp"
#include "data/rpg.hpp"
#include "support/archive_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace fixture;

namespace {

// Enough backdrops (1.5 MB) for the work to be shared between threads.
constexpr int manyBackdrops = 24;

void addPatternedBackdrops(RPG& rpg, int count, int seed) {
    for (int b = 0; b < count; ++b) {
        auto backdrop = std::make_unique<Backdrop>();
        for (std::size_t i = 0; i < backdrop->pixels.size(); ++i) {
            backdrop->pixels[i] =
                static_cast<unsigned char>((i * 31 + i / 320 + b * 7 + seed) % 256);
        }
        rpg.backdrops.push_back(std::move(backdrop));
    }
}

TEST(BackdropRecords, ManyAreWrittenEachInItsPlace) {
    RPG rpg;
    addPatternedBackdrops(rpg, manyBackdrops, 0);
    ArchiveWriter archive;
    writeBackdropsLump(archive, rpg, "GAME.MXS", 0);
    // One after another, as the record writer writes a single one.
    Bytes expected = written([&](Lump& lump) {
        for (const auto& backdrop : rpg.backdrops) {
            writeBackdrop(lump, *backdrop);
        }
    });
    EXPECT_TRUE(archive.bytes() == oneLump("GAME.MXS", expected));
    Loaded back = load(archive);
    ASSERT_EQ(back.rpg->backdrops.size(), rpg.backdrops.size());
    for (std::size_t b = 0; b < rpg.backdrops.size(); ++b) {
        EXPECT_TRUE(*back.rpg->backdrops[b] == *rpg.backdrops[b]) << b;
    }
}

TEST(BackdropRecords, CarriedTogetherTheyEndAsOneByOne) {
    const RecordPart& part = *findRecordPart("backdrop");
    RPG source;
    addPatternedBackdrops(source, manyBackdrops, 99);
    auto whole = [&](std::size_t index, std::size_t from) {
        return CarriedRecord{&part, 0, index, {}, {{0, part.encode(source, 0, from)}}};
    };
    std::vector<CarriedRecord> records;
    for (std::size_t b = 0; b < manyBackdrops; ++b) {
        records.push_back(whole(b, b));
    }
    records.push_back(whole(3, 10));                                       // the later one wins
    records.push_back(CarriedRecord{&part, 0, 5, {}, {{100, {1, 2, 3}}}}); // over the whole one
    records.push_back(whole(6, 0));

    RPG together;
    addPatternedBackdrops(together, manyBackdrops, 0);
    RPG oneByOne;
    addPatternedBackdrops(oneByOne, manyBackdrops, 0);
    EXPECT_EQ(applyCarriedRecords(together, records), "");
    for (const CarriedRecord& record : records) {
        ASSERT_EQ(applyCarriedRecord(oneByOne, record), "");
    }
    for (std::size_t b = 0; b < manyBackdrops; ++b) {
        EXPECT_TRUE(*together.backdrops[b] == *oneByOne.backdrops[b]) << b;
    }
    EXPECT_TRUE(*together.backdrops[3] == *source.backdrops[10]);

    // A record past the last stops them there: those before it are applied, none after.
    records = {whole(0, 1), whole(1, 2), whole(manyBackdrops, 0), whole(2, 3)};
    RPG stopped;
    addPatternedBackdrops(stopped, manyBackdrops, 0);
    const Backdrop untouched = *stopped.backdrops[2];
    std::size_t failed = 0;
    EXPECT_EQ(applyCarriedRecords(stopped, records, &failed),
              "backdrop 24: there are only 24 (a count line adds more)");
    EXPECT_EQ(failed, 2u);
    EXPECT_TRUE(*stopped.backdrops[0] == *source.backdrops[1]);
    EXPECT_TRUE(*stopped.backdrops[1] == *source.backdrops[2]);
    EXPECT_TRUE(*stopped.backdrops[2] == untouched);
}

} // namespace
