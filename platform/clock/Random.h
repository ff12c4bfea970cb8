#pragma once

namespace mawarin {

// A uniformly distributed random number in [0, 1).
double Rnd();

}  // namespace mawarin
