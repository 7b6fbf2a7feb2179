/*
 * Checks that forEachIndex runs each index once, keeps small work on the calling thread, lets a
 * job's exception out only when no job is left running, and finishes when loops are nested or
 * started from two threads. The second argument, a byte count, picks the path: below
 * parallelFromBytes the jobs run in place. Tests that pass `large` keep what their jobs share in
 * atomics, since those jobs may overlap.
 */
#include "io/parallel_for.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t large = std::size_t{1} << 30; // work that is spread over threads

TEST(ForEachIndex, RunsEveryIndexOnceWhateverTheWork) {
    for (std::size_t bytes : {std::size_t{0}, large}) {
        for (std::size_t count : {0, 1, 2, 7, 1000}) {
            std::vector<std::atomic<int>> runs(count);
            forEachIndex(count, bytes, [&](std::size_t i) { ++runs[i]; });
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(runs[i], 1) << i << " of " << count << ", " << bytes << " bytes";
            }
        }
    }
}

TEST(ForEachIndex, SmallWorkRunsHereInOrder) {
    std::vector<std::size_t> order;
    const std::thread::id here = std::this_thread::get_id();
    bool elsewhere = false;
    // One byte under the limit is the largest work that stays on this thread, so a plain vector
    // and bool are enough here.
    forEachIndex(5, parallelFromBytes - 1, [&](std::size_t i) {
        order.push_back(i);
        elsewhere = elsewhere || std::this_thread::get_id() != here;
    });
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(elsewhere);
}

TEST(ForEachIndex, AJobsExceptionIsThrownAfterTheOthersEnd) {
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    auto job = [&](std::size_t i) {
        ++running;
        if (i == 40) {
            // Counted down by hand before the throw; otherwise running would stay at 1 and look
            // like a job that never ended.
            --running;
            throw std::runtime_error("job 40");
        }
        --running;
    };
    try {
        forEachIndex(100, large, job);
        FAIL() << "nothing was thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "job 40");
        overlapped = running != 0;
    }
    EXPECT_FALSE(overlapped) << "a job still ran when the loop ended";
    // The threads are free for the next loop.
    std::atomic<int> total{0};
    forEachIndex(100, large, [&](std::size_t) { ++total; });
    EXPECT_EQ(total, 100);
}

TEST(ForEachIndex, ALoopInsideAJobRunsWithoutWaitingForItself) {
    std::vector<std::atomic<int>> runs(64 * 64);
    forEachIndex(64, large, [&](std::size_t outer) {
        // Outer 1, inner 2 lands on slot 66, so a lost or repeated pair shows up by its index.
        forEachIndex(64, large, [&](std::size_t inner) { ++runs[outer * 64 + inner]; });
    });
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i], 1) << i;
    }
}

TEST(ForEachIndex, LoopsFromTwoThreadsBothFinish) {
    std::atomic<int> total{0};
    auto loop = [&] {
        for (int k = 0; k < 20; ++k) {
            forEachIndex(50, large, [&](std::size_t) { ++total; });
        }
    };
    std::thread other(loop);
    loop();
    other.join();
    EXPECT_EQ(total, 2 * 20 * 50);
}

} // namespace
