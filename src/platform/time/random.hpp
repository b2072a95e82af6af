#pragma once
#include <cstdint>
#include <random>

namespace qe {

// The one random source of the game, seeded by --seed for reproducible runs.
class Random {
public:
    // The state every process starts in.
    static constexpr uint64_t kDefaultSeed = 0x5eed;

    static void InitState(uint64_t seed) { Engine().seed(seed); }
    // Integer range: min inclusive, max exclusive (6..8 yields 6 or 7); max <= min yields min.
    static int Range(int min, int max);
    // Real range: both ends inclusive.
    static float Range(float min, float max);
    static float value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937_64& Engine();
};

}  // namespace qe
