/*
 * Tests SoundSamples::Decode, which turns the bytes of a WAV file into interleaved 16-bit stereo
 * frames at a 44100 Hz output rate, or gives nothing. Each input is built from the harness wav
 * helpers, so single fields can be bent to test one refusal at a time. Frames turns a failed
 * decode into an empty vector, so failures show as a mismatch instead of a crash.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harness/WavBytes.h"
#include "platform/sound/internal/SoundSamples.h"

namespace mawarin {
namespace {

using harness::wav::Chunk;
using harness::wav::Format;
using harness::wav::U16;
using harness::wav::U32;
using harness::wav::Wave;

// Casts each sample to unsigned before U16, so a negative value keeps its two's-complement bits in
// the packed bytes.
std::string Samples16(const std::vector<std::int16_t>& samples) {
  std::string bytes;
  for (const std::int16_t s : samples) bytes += U16(static_cast<std::uint16_t>(s));
  return bytes;
}

std::vector<std::int16_t> Frames(const std::optional<SoundSamples>& s) {
  return s ? s->Frames() : std::vector<std::int16_t>{};
}

TEST(SoundSamples, MonoIsHeardOnBothSidesAndStereoKeepsItsSides) {
  const auto mono = SoundSamples::Decode(Wave(Format(1, 44100, 16) + Chunk("data", Samples16({100, -200, 32767}))));
  // Mono samples are copied to both sides, giving two values per frame, while FrameCount still
  // counts 3.
  EXPECT_EQ(Frames(mono), (std::vector<std::int16_t>{100, 100, -200, -200, 32767, 32767}));
  EXPECT_EQ(mono->FrameCount(), 3U);

  const auto stereo = SoundSamples::Decode(Wave(Format(2, 44100, 16) + Chunk("data", Samples16({1, 2, -3, -4}))));
  EXPECT_EQ(Frames(stereo), (std::vector<std::int16_t>{1, 2, -3, -4}));

  // Of more channels the first two are kept.
  const auto quad =
      SoundSamples::Decode(Wave(Format(4, 44100, 16) + Chunk("data", Samples16({1, 2, 3, 4, 5, 6, 7, 8}))));
  // With four channels only the first two of each frame are kept: 1, 2 from the first frame and 5,
  // 6 from the second.
  EXPECT_EQ(Frames(quad), (std::vector<std::int16_t>{1, 2, 5, 6}));
}

TEST(SoundSamples, EightBitSamplesAreUnsignedAroundTheirMiddle) {
  const auto s = SoundSamples::Decode(Wave(Format(1, 44100, 8) + Chunk("data", std::string{'\x80', '\xFF', '\x00'})));
  // 8-bit samples are unsigned around 0x80 and scaled by 256: 0x80 becomes 0, 0xFF becomes 127 ×
  // 256 = 32512, and 0x00 becomes -128 × 256 = -32768.
  EXPECT_EQ(Frames(s), (std::vector<std::int16_t>{0, 0, 127 * 256, 127 * 256, -128 * 256, -128 * 256}));
}

TEST(SoundSamples, OtherRatesAreResampledToTheOutputRateKeepingTheirLength) {
  // 11025 Hz is a quarter of the output rate: three new frames between two old ones, on the line.
  const auto s = SoundSamples::Decode(Wave(Format(1, 11025, 16) + Chunk("data", Samples16({0, 400, 400, -400}))));
  ASSERT_TRUE(s);
  // Four samples at a quarter of the output rate give 4 × 4 = 16 frames.
  EXPECT_EQ(s->FrameCount(), 16U);
  const std::vector<std::int16_t> left = [&] {
    std::vector<std::int16_t> v;
    // Frames are interleaved, so the even indices hold the left side.
    for (std::size_t i = 0; i < s->FrameCount(); ++i) v.push_back(s->Frames()[2 * i]);
    return v;
  }();
  // Values between 0 and 400 are linearly interpolated in steps of 100, and between 400 and -400
  // in steps of 200. The last sample has no successor, so -400 is held for its four frames.
  EXPECT_EQ(left, (std::vector<std::int16_t>{0, 100, 200, 300, 400, 400, 400, 400, 400, 200, 0, -200, -400, -400, -400,
                                             -400}));

  // A second at 8000 Hz stays a second.
  const auto second = SoundSamples::Decode(
      Wave(Format(1, 8000, 16) + Chunk("data", Samples16(std::vector<std::int16_t>(8000, 5)))));
  ASSERT_TRUE(second);
  // 8000 samples at 8000 Hz last one second, which becomes 44100 output frames.
  EXPECT_EQ(second->FrameCount(), 44100U);
}

TEST(SoundSamples, ChunksBeforeTheSamplesAreSkippedWithTheirPadding) {
  // A chunk of odd size is followed by a pad byte. Skipping only 3 bytes would misread the data
  // chunk that follows.
  const std::string odd_list = Chunk("LIST", "abc");  // padded to an even size
  const auto s = SoundSamples::Decode(Wave(Format(1, 44100, 16) + odd_list + Chunk("data", Samples16({7}))));
  EXPECT_EQ(Frames(s), (std::vector<std::int16_t>{7, 7}));
}

TEST(SoundSamples, ASampleCountBeyondTheFileKeepsWhatIsThere) {
  // The data header claims 1000 bytes but only 4 follow. Decode keeps those two samples instead of
  // refusing the file.
  const std::string data = "data" + U32(1000) + Samples16({9, 8});
  EXPECT_EQ(Frames(SoundSamples::Decode(Wave(Format(1, 44100, 16) + data))), (std::vector<std::int16_t>{9, 9, 8, 8}));
}

TEST(SoundSamples, RefusesWhatIsNoPlainPcmWave) {
  const std::string samples = Chunk("data", Samples16({1, 2}));
  const struct {
    const char* what;
    std::string bytes;
  } rows[] = {
      {"no RIFF", "RIFX" + Wave(Format(1, 44100, 16) + samples).substr(4)},
      {"no WAVE", Wave(Format(1, 44100, 16) + samples).replace(8, 4, "AVI ")},
      {"32-bit samples", Wave(Format(1, 44100, 32) + samples)},
      {"float samples", Wave(Format(1, 44100, 16, 3) + samples)},
      {"no channels", Wave(Format(0, 44100, 16) + samples)},
      {"no rate", Wave(Format(1, 0, 16) + samples)},
      {"samples before the format", Wave(samples + Format(1, 44100, 16))},
      {"no samples", Wave(Format(1, 44100, 16))},
      {"a cut format", Wave(Format(1, 44100, 16)).substr(0, 30)},
      {"empty", ""},
  };
  // Each row breaks one requirement: the RIFF or WAVE tags, 8- or 16-bit integer PCM, a nonzero
  // channel count and rate, a format chunk before the data, a data chunk, and enough bytes for the
  // format.
  for (const auto& row : rows) EXPECT_FALSE(SoundSamples::Decode(row.bytes)) << row.what;
}

}  // namespace
}  // namespace mawarin
