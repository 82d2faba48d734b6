#include "Random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}
}  // namespace

void Randomize() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    SeedRandom(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

void SeedRandom(uint32_t seed) {
    Generator().seed(seed);
}

int32_t RandomInt(int32_t range) {
    if (range < 1) return 0;
    return std::uniform_int_distribution<int32_t>(0, range - 1)(Generator());
}
