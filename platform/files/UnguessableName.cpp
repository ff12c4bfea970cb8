#include "platform/files/UnguessableName.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>

#include "platform/files/FilesSeams.h"

namespace mawarin {

namespace {

std::optional<std::mt19937_64>& SeededGenerator() {
  static std::optional<std::mt19937_64> generator;
  return generator;
}

std::uint64_t RandomWord() {
  if (SeededGenerator()) return (*SeededGenerator())();
  std::uint64_t word = 0;
  ssize_t n;
  do {
    n = ::getrandom(&word, sizeof word, 0);
  } while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(sizeof word)) {
    std::random_device device;
    word = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }
  return word;
}

}  // namespace

std::string UnguessableName(std::size_t length) {
  std::string name;
  while (name.size() < length) {
    std::uint64_t word = RandomWord();
    for (int i = 0; i < 12 && name.size() < length; ++i, word >>= 5) name.push_back(kUnguessableSigns[word & 31]);
  }
  return name;
}

namespace seams {
void SeedUnguessableNames(std::uint64_t seed) { SeededGenerator().emplace(seed); }
}  // namespace seams

}  // namespace mawarin
