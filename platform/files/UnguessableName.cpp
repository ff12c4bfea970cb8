/*
 * Builds names from 5-bit slices of 64-bit random words, taken from a replaceable source that
 * defaults to getrandom.
 */
#include "platform/files/UnguessableName.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <random>

#include "platform/files/internal/RandomWordSource.h"

namespace mawarin {

namespace {

std::uint64_t SystemRandomWord() {
  std::uint64_t word = 0;
  ssize_t n;
  do {
    n = ::getrandom(&word, sizeof word, 0);
  } while (n < 0 && errno == EINTR);
  // When getrandom fails or gives a short read, std::random_device is used instead, with two draws
  // combined into one word.
  if (n != static_cast<ssize_t>(sizeof word)) {
    std::random_device device;
    word = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }
  return word;
}

RandomWordSource g_source = SystemRandomWord;

}  // namespace

void UseRandomWordSource(RandomWordSource source) { g_source = source != nullptr ? source : SystemRandomWord; }

std::string UnguessableName(std::size_t length) {
  std::string name;
  while (name.size() < length) {
    std::uint64_t word = g_source();
    // Twelve slices use 60 of the 64 bits. For example, length 20 takes twelve signs from one word
    // and eight from a second word.
    for (int i = 0; i < 12 && name.size() < length; ++i, word >>= 5) name.push_back(kUnguessableSigns[word & 31]);
  }
  return name;
}

}  // namespace mawarin
