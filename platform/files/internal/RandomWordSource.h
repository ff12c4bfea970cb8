#pragma once

#include <cstdint>

namespace mawarin {

// Where UnguessableName() draws its random words: the system's random source, unless a test
// seeds a repeatable sequence (FilesSeams.h). Used inside the platform only.
using RandomWordSource = std::uint64_t (*)();

// nullptr puts the system's source back.
void UseRandomWordSource(RandomWordSource source);

}  // namespace mawarin
