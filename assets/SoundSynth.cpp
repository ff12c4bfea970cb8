/*
 * Builds each sound in a double buffer of fixed length. Blank allocates silence, the Add helpers
 * mix in decaying sines, filtered noise bursts and harmonic notes from given start times, and
 * Finish scales the mix to a target peak, fades both ends and converts it to 16-bit samples. The
 * Add helpers never write past the buffer, so a sound's length is set by Blank alone. Silence
 * skips this pipeline and is all zeros.
 */
#include "assets/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mawarin::assets {

namespace {

using Signal = std::vector<double>;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The length is truncated to whole samples: 0.06 s gives 2646.
Signal Blank(double seconds) { return Signal(static_cast<std::size_t>(seconds * SoundSynth::kSampleRate), 0.0); }

double Time(std::size_t i) { return static_cast<double>(i) / SoundSynth::kSampleRate; }

// A fixed-seed generator of its own, so that the noise is the same on every build.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  // A 32-bit xorshift step. Every seed used here is nonzero, which matters because a zero state
  // would stay zero.
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by 2^31 and subtracting 1 maps states from 0 to 2^32-1 onto the range -1 up to just
    // under +1.
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// A decaying sine from `start` on: amplitude × e^(−t/decay), with a short rise against clicks.
void AddPing(Signal& s, double start, double freq, double amplitude, double decay, double rise = 0.001) {
  // A start past the buffer's end makes the loop add nothing.
  const auto first = static_cast<std::size_t>(start * SoundSynth::kSampleRate);
  for (std::size_t i = first; i < s.size(); ++i) {
    const double t = Time(i - first);
    // rise sets the fade-in of the sine: with 0.001 it reaches full amplitude after about 44
    // samples.
    const double onset = std::min(1.0, t / rise);
    s[i] += amplitude * onset * std::exp(-t / decay) * std::sin(kTwoPi * freq * t);
  }
}

// A burst of noise through a one-pole filter: a high-pass when `bright`, a low-pass otherwise.
void AddBurst(Signal& s, double start, double amplitude, double decay, double cutoff, bool bright,
              std::uint32_t seed) {
  Noise noise(seed);
  // k is the one-pole feedback for the cutoff. At 2000 Hz, k = e^(-2π·2000/44100) ≈ 0.75.
  const double k = std::exp(-kTwoPi * cutoff / SoundSynth::kSampleRate);
  double low = 0.0;
  const auto first = static_cast<std::size_t>(start * SoundSynth::kSampleRate);
  for (std::size_t i = first; i < s.size(); ++i) {
    const double t = Time(i - first);
    const double n = noise.Next();
    // low is the low-passed noise. Subtracting it from the raw noise leaves the high part.
    low = (1.0 - k) * n + k * low;
    s[i] += amplitude * std::exp(-t / decay) * (bright ? n - low : low);
  }
}

struct Note {
  double start;
  double length;
  double freq;
  double amplitude;
};

// A soft brass-like tone: a few harmonics under an attack, a fall to a sustain level and a
// release after the note's length.
void AddNote(Signal& s, const Note& note, double release) {
  constexpr double kHarmonics[] = {1.0, 0.5, 0.3, 0.17, 0.09};
  const auto first = static_cast<std::size_t>(note.start * SoundSynth::kSampleRate);
  for (std::size_t i = first; i < s.size(); ++i) {
    const double t = Time(i - first);
    // An 8 ms linear attack, then a fall from full level towards 0.72 with a 60 ms time constant.
    double level = std::min(1.0, t / 0.008);
    level *= 0.72 + 0.28 * std::exp(-t / 0.06);
    if (t > note.length) level *= std::exp(-(t - note.length) / release);
    // Once the release has faded below 1e-5, the note stops early instead of running to the
    // buffer's end.
    if (t > note.length && level < 1e-5) break;
    // A frequency wobble of 0.3 % at 5.5 Hz, brought in gradually over the first quarter second.
    const double vibrato = 1.0 + 0.003 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.25);
    double v = 0.0;
    for (int h = 0; h < 5; ++h) v += kHarmonics[h] * std::sin(kTwoPi * note.freq * (h + 1) * vibrato * t);
    s[i] += note.amplitude * level * v;
  }
}

// Scales to the given peak, fades the ends and rounds to 16 bits.
SoundSynth::Samples Finish(Signal s, double peak) {
  double loudest = 0.0;
  for (double v : s) loudest = std::max(loudest, std::abs(v));
  // An all-zero signal gets a gain of 0, so there is no division by zero.
  const double gain = loudest > 0.0 ? peak / loudest : 0.0;
  // The fade-in lasts 44 samples (1 ms) and the fade-out 264 samples (6 ms, truncated).
  const std::size_t fade_in = SoundSynth::kSampleRate / 1000;
  const std::size_t fade_out = SoundSynth::kSampleRate * 6 / 1000;
  SoundSynth::Samples out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    double v = s[i] * gain;
    if (i < fade_in) v *= static_cast<double>(i) / fade_in;
    // left counts the samples after this one, so the first and last samples are both scaled to
    // exactly 0.
    const std::size_t left = s.size() - 1 - i;
    if (left < fade_out) v *= static_cast<double>(left) / fade_out;
    // Values are clamped to ±1 before being scaled by 32767, so no sample can overflow int16.
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
  }
  return out;
}

}  // namespace

SoundSynth::Samples SoundSynth::Stop() {
  Signal s = Blank(0.06);
  AddBurst(s, 0.0, 0.9, 0.0025, 2000.0, true, 0x5eed0001U);
  AddPing(s, 0.0, 1850.0, 0.6, 0.012, 0.0003);
  AddPing(s, 0.0, 3700.0, 0.25, 0.005, 0.0003);
  AddPing(s, 0.0, 520.0, 0.35, 0.02, 0.0005);
  return Finish(s, 0.8);
}

SoundSynth::Samples SoundSynth::Hit() {
  Signal s = Blank(0.9);
  constexpr double kRatios[] = {1.0, 2.0, 3.0, 4.2};
  constexpr double kLevels[] = {1.0, 0.35, 0.12, 0.06};
  constexpr double kDecays[] = {0.30, 0.17, 0.09, 0.05};
  // Each chime is four partials at fixed frequency ratios. The higher partials are quieter and die
  // away faster.
  const auto chime = [&](double start, double freq, double amplitude) {
    for (int p = 0; p < 4; ++p) {
      AddPing(s, start, freq * kRatios[p], amplitude * kLevels[p], kDecays[p], 0.003);
    }
  };
  chime(0.0, 1318.5, 1.0);    // E6
  // The second note starts 75 ms later and sounds over the first note's tail.
  chime(0.075, 1975.5, 0.8);  // B6
  return Finish(s, 0.7);
}

SoundSynth::Samples SoundSynth::Lock() {
  Signal s = Blank(0.22);
  AddBurst(s, 0.0, 0.45, 0.002, 2500.0, true, 0x5eed0002U);
  AddPing(s, 0.0, 2900.0, 0.25, 0.006, 0.0003);
  // The second part starts 45 ms in: a low thump together with a low-passed burst and two short
  // high pings.
  AddPing(s, 0.045, 150.0, 1.0, 0.03, 0.001);
  AddBurst(s, 0.045, 0.8, 0.008, 900.0, false, 0x5eed0003U);
  AddPing(s, 0.045, 1800.0, 0.35, 0.015, 0.0003);
  AddPing(s, 0.045, 2650.0, 0.2, 0.01, 0.0003);
  return Finish(s, 0.8);
}

SoundSynth::Samples SoundSynth::End() {
  Signal s = Blank(1.1);
  // Notes start 110 ms apart. Each of the first three is held for 90 ms before its 30 ms release.
  constexpr double kStep = 0.11;
  AddNote(s, {0.0, kStep - 0.02, 784.0, 0.8}, 0.03);            // G5
  AddNote(s, {kStep, kStep - 0.02, 1046.5, 0.8}, 0.03);         // C6
  AddNote(s, {2 * kStep, kStep - 0.02, 1318.5, 0.8}, 0.03);     // E6
  AddNote(s, {3 * kStep, 0.45, 1568.0, 0.8}, 0.12);             // G6, held
  AddNote(s, {3 * kStep, 0.45, 1046.5, 0.45}, 0.12);            // with C6 and E6 beneath
  AddNote(s, {3 * kStep, 0.45, 1318.5, 0.45}, 0.12);
  return Finish(s, 0.7);
}

SoundSynth::Samples SoundSynth::VolumeSample() {
  Signal s = Blank(0.2);
  AddPing(s, 0.0, 1046.5, 1.0, 0.06, 0.004);
  AddPing(s, 0.0, 2093.0, 0.2, 0.04, 0.004);
  return Finish(s, 0.75);
}

// 4410 zero samples, a tenth of a second, produced without going through Finish.
SoundSynth::Samples SoundSynth::Silence() { return Samples(static_cast<std::size_t>(kSampleRate / 10), 0); }

}  // namespace mawarin::assets
