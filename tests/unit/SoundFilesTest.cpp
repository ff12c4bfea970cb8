/*
 * Reads each shipped sound file as raw bytes and checks its 44-byte header field by field for
 * 16-bit mono PCM at 44100 Hz with a single data chunk. It then checks that the duration falls
 * within bounds set for each sound, and examines the samples: loud enough, unclipped, starting and
 * ending near zero, or all zero for the silence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ResourceFiles.h"

namespace mawarin {
namespace {

// A missing file gives an empty vector, which the size assertions catch before any field is read.
std::vector<unsigned char> ReadBytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian read. The top byte is widened to 32 bits before its 24-bit shift, so the result
// does not depend on signed int shifts.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string Tag(const std::vector<unsigned char>& b, std::size_t at) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// What each sound is for bounds its length: the stop click must be over before the hit chime
// two ticks later, the silence shorter than the half second after which it is played again.
struct Expected {
  const char* file;
  int min_ms;
  int max_ms;
  bool silent;
};

// The bounds are in milliseconds and are compared with the duration derived from the data size.
constexpr std::array<Expected, 6> kSounds = {{
    {"StopSnd.wav", 20, 64, false},
    {"HitSnd.wav", 300, 1500, false},
    {"LockSnd.wav", 60, 400, false},
    {"EndSnd.wav", 600, 2500, false},
    {"SoundVolSnd.wav", 100, 600, false},
    {"SilenceSnd.wav", 50, 400, true},
}};

TEST(SoundFiles, AreSixteenBitMonoPcmAtCdRateWithFittingLengths) {
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.file);
    const std::vector<unsigned char> b = ReadBytes(test::ResourcePath(e.file));
    ASSERT_GE(b.size(), 44U) << "missing or too short";
    EXPECT_EQ(Tag(b, 0), "RIFF");
    // The RIFF size counts everything after its own eight bytes.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(U32(b, 16), 16U);
    EXPECT_EQ(U16(b, 20), 1U) << "not PCM";
    EXPECT_EQ(U16(b, 22), 1U) << "not mono";
    EXPECT_EQ(U32(b, 24), 44100U);
    // The byte rate is sample rate times two bytes per mono sample, and block align is two.
    EXPECT_EQ(U32(b, 28), 44100U * 2);
    EXPECT_EQ(U16(b, 32), 2U);
    EXPECT_EQ(U16(b, 34), 16U);
    EXPECT_EQ(Tag(b, 36), "data");
    // The data size must fill the rest of the file, so no chunk follows the data.
    EXPECT_EQ(U32(b, 40), b.size() - 44);
    // Bytes divided by two gives samples, and samples divided by 44.1 per ms gives milliseconds;
    // for example, 4410 data bytes are 2205 samples, 50 ms.
    const double ms = (b.size() - 44) / 2 / 44.1;
    EXPECT_GE(ms, e.min_ms);
    EXPECT_LE(ms, e.max_ms);
  }
}

TEST(SoundFiles, SoundsAreAudibleUnclippedAndStartAndEndAtRest) {
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.file);
    const std::vector<unsigned char> b = ReadBytes(test::ResourcePath(e.file));
    ASSERT_GT(b.size(), 46U);
    std::vector<int> samples;
    // The at + 1 bound reads only whole two-byte samples; each is cast back to signed.
    for (std::size_t at = 44; at + 1 < b.size(); at += 2) samples.push_back(static_cast<std::int16_t>(U16(b, at)));
    int peak = 0;
    for (const int s : samples) peak = std::max(peak, std::abs(s));
    if (e.silent) {
      EXPECT_EQ(peak, 0);
      continue;
    }
    // The peak must exceed a quarter of full scale, 8192.
    EXPECT_GT(peak, 32768 / 4) << "too quiet";
    // Reaching 32767, or 32768 from a negative full-scale sample, counts as clipped.
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_LE(std::abs(samples.front()), 64) << "starts with a click";
    EXPECT_LE(std::abs(samples.back()), 64) << "ends with a click";
  }
}

}  // namespace
}  // namespace mawarin
