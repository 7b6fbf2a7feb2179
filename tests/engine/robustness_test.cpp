/*
 * Builds 100 games, each from the front of its own 3000 random bytes, plays the remaining bytes
 * one by one and checks the state after the start and after each step.
 */
#include "random_game.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// Random games played with random keys and ticks: the engine never breaks its invariants.
TEST(Robustness, RandomGamesKeepTheInvariants) {
    // The fixed seed gives the same bytes in every run, so a failing game can be found again.
    std::mt19937 random(2024);
    for (int game = 0; game < 100; ++game) {
        std::vector<std::uint8_t> bytes(3000);
        for (std::uint8_t& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        random_game::ByteSource in(bytes.data(), bytes.size());
        RPG rpg;
        random_game::generateGame(in, rpg);
        State state;
        state.startGame(&rpg);
        ASSERT_EQ(random_game::brokenInvariant(state), "") << "game " << game << " at start";
        for (int step = 0; !in.empty(); ++step) {
            random_game::play(state, in.byte());
            ASSERT_EQ(random_game::brokenInvariant(state), "")
                << "game " << game << " step " << step;
        }
    }
}
