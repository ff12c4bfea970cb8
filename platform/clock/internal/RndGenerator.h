#pragma once

#include <random>

namespace mawarin {

// The generator behind Rnd(), seeded from the system once; a test may seed it again
// (ClockSeams.h). Used inside the platform only.
std::mt19937_64& RndGenerator();

}  // namespace mawarin
