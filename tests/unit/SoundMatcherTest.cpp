#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "harness/SoundMatcher.h"
#include "tests/support/ResourceFiles.h"

// The end-to-end sound tests stand on this: it must tell a whole sound from a cut one, find
// sounds that overlap or start together, and not be fooled by the mixer clipping their sum.
namespace mawarin {
namespace {

using harness::SoundMatcher;
using Samples = SoundMatcher::Samples;

Samples Sound(const char* file) { return SoundMatcher::ReadWav(test::ResourcePath(file).toStdString()); }

std::vector<SoundMatcher::Template> Templates() {
  std::vector<SoundMatcher::Template> t;
  for (const char* file :
       {"StopSnd.wav", "HitSnd.wav", "LockSnd.wav", "EndSnd.wav", "SoundVolSnd.wav", "SilenceSnd.wav"}) {
    t.push_back({file, Sound(file)});
  }
  return t;
}

// A recording of `seconds` of silence into which sounds are mixed as the mixer does: scaled,
// summed, clipped at full scale.
class Recording {
 public:
  explicit Recording(double seconds) : sum_(static_cast<std::size_t>(seconds * SoundMatcher::kSampleRate), 0.0) {}
  Recording& Add(const char* file, double at_ms, double gain = 1.0, double cut_ms = 1e9) {
    const Samples s = Sound(file);
    const auto start = static_cast<std::size_t>(at_ms * SoundMatcher::kSampleRate / 1000.0);
    const auto cut = static_cast<std::size_t>(std::min(cut_ms * SoundMatcher::kSampleRate / 1000.0, 1e9));
    for (std::size_t i = 0; i < std::min(s.size(), cut) && start + i < sum_.size(); ++i) {
      sum_[start + i] += std::trunc(s[i] * gain);
    }
    return *this;
  }
  // How many samples the sum put beyond full scale.
  int Clipped() const {
    const auto beyond = [](double v) { return v > 32767.0 || v < -32768.0; };
    return static_cast<int>(std::count_if(sum_.begin(), sum_.end(), beyond));
  }
  Samples Mixed() const {
    Samples out(sum_.size());
    for (std::size_t i = 0; i < sum_.size(); ++i) {
      out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], -32768.0, 32767.0));
    }
    return out;
  }

 private:
  std::vector<double> sum_;
};

std::string Names(const std::vector<SoundMatcher::Found>& found) {
  std::string names;
  for (const auto& f : found) names += f.name + (f.Whole() ? "" : " (cut)") + "; ";
  return names;
}

TEST(SoundMatcher, FindsEachSoundWholeWithItsGainAndStart) {
  const Samples r =
      Recording(3.0).Add("StopSnd.wav", 100).Add("HitSnd.wav", 400, 0.117).Add("LockSnd.wav", 1500, 0.5).Mixed();
  const auto found = SoundMatcher(Templates()).Find(r);
  ASSERT_EQ(found.size(), 3U) << Names(found);
  EXPECT_EQ(found[0].name, "StopSnd.wav");
  EXPECT_EQ(found[1].name, "HitSnd.wav");
  EXPECT_EQ(found[2].name, "LockSnd.wav");
  EXPECT_NEAR(found[1].gain, 0.117, 0.001);
  EXPECT_NEAR(found[2].gain, 0.5, 0.001);
  EXPECT_NEAR(found[1].StartMs(), 400.0, 0.05);
  for (const auto& f : found) EXPECT_TRUE(f.Whole()) << Names(found);
}

TEST(SoundMatcher, TellsHowMuchOfACutSoundWasPlayed) {
  const Samples r = Recording(2.0).Add("HitSnd.wav", 100, 1.0, 300).Mixed();
  const auto found = SoundMatcher(Templates()).Find(r);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].name, "HitSnd.wav");
  EXPECT_FALSE(found[0].Whole());
  EXPECT_NEAR(found[0].heard_ms, 300.0, 5.0);
}

TEST(SoundMatcher, FindsSoundsThatOverlapOrStartTogetherEvenWhereTheirSumClips) {
  Recording mix(3.0);
  mix.Add("EndSnd.wav", 100).Add("HitSnd.wav", 100).Add("LockSnd.wav", 640);  // Hit in End's tick, Lock under it
  ASSERT_GT(mix.Clipped(), 0);
  const Samples r = mix.Mixed();
  const auto found = SoundMatcher(Templates()).Find(r);
  ASSERT_EQ(found.size(), 3U) << Names(found);
  EXPECT_EQ(found[0].start, found[1].start);
  EXPECT_EQ(found[2].name, "LockSnd.wav");
  for (const auto& f : found) EXPECT_TRUE(f.Whole()) << Names(found);
}

// Two sounds of one tick start on the same frame, unless the mixer takes its next buffer
// between their two calls: the second then starts with the buffer after, up to 6 ms later.
// (Closer than about 1.5 ms the two cannot be told apart.)
TEST(SoundMatcher, FindsSoundsThatStartAFewMillisecondsApart) {
  for (const double apart_ms : {1.5, 2.0, 3.0, 4.0, 5.8, 8.0}) {
    SCOPED_TRACE(apart_ms);
    const Samples r = Recording(3.0).Add("EndSnd.wav", 100, 0.5).Add("HitSnd.wav", 100 + apart_ms, 0.5).Mixed();
    const auto found = SoundMatcher(Templates()).Find(r);
    ASSERT_EQ(found.size(), 2U) << Names(found);
    for (const auto& f : found) EXPECT_TRUE(f.Whole()) << Names(found);
  }
}

TEST(SoundMatcher, SilenceIsFoundAsNothing) {
  const Samples r = Recording(1.0).Add("SilenceSnd.wav", 100).Mixed();
  EXPECT_TRUE(SoundMatcher(Templates()).Find(r).empty());
  EXPECT_TRUE(SoundMatcher::IsSilent(r, 0, r.size()));
  EXPECT_FALSE(SoundMatcher::IsSilent(Recording(1.0).Add("StopSnd.wav", 500, 0.06).Mixed(), 0, 44100));
}

}  // namespace
}  // namespace mawarin
