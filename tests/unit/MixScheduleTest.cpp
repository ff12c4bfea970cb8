#include <gtest/gtest.h>

#include <vector>

#include "platform/sound/internal/MixSchedule.h"

namespace mawarin {
namespace {

constexpr int kFrames = 256;
constexpr double kRate = 44100.0;
constexpr double kBuffer = 1e6 * kFrames / kRate;  // µs
constexpr double kFrame = 1e6 / kRate;

// The mixer of a stream that plays on the device's clock: buffer k leaves the device
// `kBuffer` × k after the stream's origin, whenever the machine lets the mixer make it.
class Stream {
 public:
  // The mixer makes the next buffer at this moment.
  void Mix(double at) {
    schedule_.Mixed(at);
    ++mixed_;
  }
  // Where a sound started now begins on the device's time line (relative to the origin).
  double StartOf(double now) {
    return static_cast<double>(mixed_ * kFrames + schedule_.LeadFrames(now)) * kFrame;
  }
  MixSchedule& Schedule() { return schedule_; }
  void Restart() {
    schedule_.Restart();
    mixed_ = 0;
  }

 private:
  MixSchedule schedule_{kBuffer, kFrames};
  long mixed_ = 0;
};

// Plays at many moments between the given mixer calls and returns each start less its call.
std::vector<double> Delays(Stream& stream, const std::vector<double>& mixes) {
  std::vector<double> delays;
  double last_call = -1e9;
  for (std::size_t i = 0; i < mixes.size(); ++i) {
    stream.Mix(mixes[i]);
    const double until = i + 1 < mixes.size() ? mixes[i + 1] : mixes[i] + kBuffer;
    for (double now = mixes[i]; now < until; now += kBuffer / 7.0) {
      if (now - last_call <= 5000.0) continue;  // calls closer than that start together
      delays.push_back(stream.StartOf(now) - now);
      last_call = now;
    }
  }
  return delays;
}

void ExpectSteady(const std::vector<double>& delays, double expected) {
  for (const double d : delays) {
    EXPECT_GE(d, expected - kFrame);
    EXPECT_LE(d, expected + kFrame);
  }
}

TEST(MixSchedule, ASoundBeginsOneBufferAfterItsCallWhereverTheCallFallsBetweenBuffers) {
  Stream stream;
  std::vector<double> mixes;
  for (int k = 0; k < 50; ++k) mixes.push_back(1000.0 + k * kBuffer);
  ExpectSteady(Delays(stream, mixes), kBuffer - 1000.0);  // buffer 0 was made 1 ms after the origin
}

TEST(MixSchedule, AMixerCallThatComesLateOrInPairsDoesNotMoveTheSounds) {
  Stream stream;
  std::vector<double> mixes;
  for (int k = 0; k < 40; ++k) mixes.push_back(k * kBuffer);
  mixes.push_back(40 * kBuffer + 4000.0);  // the machine held the mixer up for 4 ms
  for (int k = 41; k < 60; ++k) mixes.push_back(k * kBuffer);
  for (int k = 60; k < 80; k += 2) {         // the server asks for two buffers at a time
    mixes.push_back(k * kBuffer + kBuffer);
    mixes.push_back(k * kBuffer + kBuffer + 10.0);
  }
  ExpectSteady(Delays(stream, mixes), kBuffer);
}

TEST(MixSchedule, AfterTheDeviceFallsBehindTheSoundsFollowWithinAWindow) {
  // An empty buffer on the device puts every later buffer 30 ms later for good.
  Stream stream;
  const auto window = static_cast<int>(MixSchedule::kWindow);
  for (int k = 0; k < 40; ++k) stream.Mix(k * kBuffer);
  for (int k = 40; k < 40 + window; ++k) stream.Mix(k * kBuffer + 30'000.0);
  std::vector<double> mixes;
  for (int k = 40 + window; k < 120; ++k) mixes.push_back(k * kBuffer + 30'000.0);
  // On the device that is one buffer after the call again.
  ExpectSteady(Delays(stream, mixes), kBuffer - 30'000.0);
}

TEST(MixSchedule, SoundsStartedWithinFiveMillisecondsOfAFirstOneBeginWithIt) {
  Stream stream;
  for (int k = 0; k < 10; ++k) stream.Mix(k * kBuffer);
  // Three sounds of one tick, the call a few microseconds apart, across frame boundaries.
  const double tick = 9 * kBuffer + 3.0 * kFrame - 1.0;
  const int first = stream.Schedule().LeadFrames(tick);
  EXPECT_EQ(stream.Schedule().LeadFrames(tick + 5.0), first);
  EXPECT_EQ(stream.Schedule().LeadFrames(tick + 3.0 * kFrame), first);
  EXPECT_EQ(stream.Schedule().LeadFrames(tick + 4999.0), first);  // the machine stalled between two
  // A sound more than 5 ms after the first starts in its own place.
  EXPECT_NEAR(stream.Schedule().LeadFrames(tick + 5001.0), first + 5001.0 / kFrame, 1.0);
}

TEST(MixSchedule, WithoutBuffersOrLongAfterTheLastOneTheLeadStaysWithinItsSilence) {
  Stream stream;
  EXPECT_EQ(stream.Schedule().LeadFrames(5000.0), 0);
  stream.Mix(0.0);
  stream.Mix(kBuffer);
  // The mixer has stood still for forty buffers: the silence ahead stays within its bound.
  EXPECT_EQ(stream.Schedule().LeadFrames(42 * kBuffer), MixSchedule::kMostLeadBuffers * kFrames - 1);
  // Behind the grid (a call stamped before the last buffer's time) the sound begins at once.
  EXPECT_EQ(stream.Schedule().LeadFrames(-3 * kBuffer), 0);
  stream.Restart();
  EXPECT_EQ(stream.Schedule().LeadFrames(3 * kBuffer), 0);
}

}  // namespace
}  // namespace mawarin
