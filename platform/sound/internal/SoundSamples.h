#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mawarin {

// The samples of a WAV file of plain PCM (8 or 16 bits, any rate, one or more channels),
// converted once to what the sound output plays: 16-bit stereo at kRate.
class SoundSamples {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  // Empty when the file is missing or is no such WAV file.
  static std::optional<SoundSamples> Read(const std::string& path);
  // The same from the file's bytes.
  static std::optional<SoundSamples> Decode(const std::string& bytes);

  // Interleaved left/right frames.
  const std::vector<std::int16_t>& Frames() const { return frames_; }
  std::size_t FrameCount() const { return frames_.size() / kChannels; }

 private:
  explicit SoundSamples(std::vector<std::int16_t> frames) : frames_(std::move(frames)) {}

  std::vector<std::int16_t> frames_;
};

}  // namespace mawarin
