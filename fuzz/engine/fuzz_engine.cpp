// Input: one byte that chooses the game, then the game, then one byte per key press or tick.
// An odd first byte takes a two-byte length and that many bytes as an archive for the loader;
// an even one builds the game from the bytes that follow.

#include "engine/random_game.hpp"

#include "data/rpg.hpp"
#include "engine/state.hpp"
#include "io/lump.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loader names every lump it does not know on standard output.
    if (!std::freopen("/dev/null", "w", stdout)) {
        std::abort();
    }
    return 0;
}

namespace {

void check(State& state) {
    std::string broken = random_game::brokenInvariant(state);
    if (!broken.empty()) {
        std::fprintf(stderr, "engine invariant broken: %s\n", broken.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    random_game::ByteSource in(data + 1, size - 1);
    RPG rpg;
    if (data[0] & 1) {
        std::size_t length = in.byte();
        length |= static_cast<std::size_t>(in.byte()) << 8;
        length = std::min(length, in.remaining());
        Lump lump = Lump::fromBytes(std::span<const unsigned char>(in.current(), length));
        lump >> rpg;
        in.skip(length);
    } else {
        random_game::generateGame(in, rpg);
    }
    State state;
    state.startGame(&rpg);
    check(state);
    // A hundred keys reach every screen; the invariants are checked now and then and at the
    // end, so that an input costs about the same whatever its length.
    constexpr long maxSteps = 128;
    constexpr long checkEvery = 32;
    for (long step = 1; !in.empty() && step <= maxSteps; ++step) {
        random_game::play(state, in.byte());
        if (step % checkEvery == 0) {
            check(state);
        }
    }
    check(state);
    return 0;
}
