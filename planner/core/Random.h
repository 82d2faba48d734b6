#pragma once
#include <cstdint>

// The planner's pseudo-random generator, seeded once per run from the clock.
void Randomize();
void SeedRandom(uint32_t seed);  // for tests
// An evenly spread whole number from 0 to range - 1; 0 when range is below 1.
int32_t RandomInt(int32_t range);
