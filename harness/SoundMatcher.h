#pragma once

// Finds known sounds in a recording of what an audio server played: where each one starts, how
// loud it is against its file, and how much of it is there. The recording is taken as the sum
// of the sounds, each scaled by its volume (a digital sink passes the samples through), so a
// sound that was cut, or broken by an empty buffer, shows as a part that does not match.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mawarin::harness {

class SoundMatcher {
 public:
  static constexpr int kSampleRate = 44100;
  using Samples = std::vector<std::int16_t>;

  struct Template {
    std::string name;
    Samples samples;  // mono, kSampleRate
  };

  struct Found {
    std::string name;       // "?" for sound that matches none of the templates
    std::size_t start = 0;  // sample index in the recording
    double gain = 0.0;      // loudness against the file: 1 is as loud as the file
    double length_ms = 0.0;  // the sound's length
    double heard_ms = 0.0;   // how much of it, from its start, is in the recording as played
    bool Whole() const { return heard_ms >= length_ms; }
    double StartMs() const { return static_cast<double>(start) * 1000.0 / kSampleRate; }
  };

  // Mono 16-bit PCM samples of a canonical WAV file at kSampleRate; empty when it is not one.
  static Samples ReadWav(const std::filesystem::path& file);

  explicit SoundMatcher(std::vector<Template> templates);

  // Every sound found in the recording, in order of their starts, but for one that starts in
  // its last 20 ms. Silent templates are never found: see IsSilent.
  std::vector<Found> Find(const Samples& recording) const;

  // Whether the recording holds no sound over [from, from + count), as a silent sound leaves it.
  static bool IsSilent(const Samples& recording, std::size_t from, std::size_t count);

 private:
  struct Fit;
  // The sound or pair of sounds that best explains the residual from near `onset` on, judged
  // over the window of that index (0 the longest).
  Fit BestFit(const std::vector<double>& residual, std::size_t onset, std::size_t window) const;
  void Measure(const std::vector<double>& residual, const Fit& fit, std::size_t member, Found& found) const;

  std::vector<Template> templates_;
  std::vector<std::vector<double>> cross_;  // the templates' correlations with each other, per window
};

}  // namespace mawarin::harness
