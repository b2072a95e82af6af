#include "platform/time/random.hpp"

namespace qe {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(kDefaultSeed);
    return engine;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int64_t> d(min, int64_t(max) - 1);
    return int(d(Engine()));
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Draw on a closed grid so both ends are reachable.
    constexpr uint64_t kSteps = 1u << 24;
    std::uniform_int_distribution<uint64_t> d(0, kSteps);
    float t = float(d(Engine())) / float(kSteps);
    return min + (max - min) * t;
}

}  // namespace qe
