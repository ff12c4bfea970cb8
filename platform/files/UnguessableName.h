#pragma once

#include <cstddef>
#include <string>

namespace mawarin {

// The signs of an unguessable name: thirty-two, five bits each, lower case only, so that a name
// stays the same on a filesystem that ignores case.
inline constexpr const char* kUnguessableSigns = "abcdefghijklmnopqrstuvwxyz234567";

// Signs drawn from the system's random source, for names that another user must not be able to
// take first.
std::string UnguessableName(std::size_t length);

}  // namespace mawarin
