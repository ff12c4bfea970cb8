#pragma once

#include <cstdint>

namespace mawarin {

class SoundSamples;

// A sound's voice in the output stream, for as long as the sound lives. Used inside the platform
// only.
class SoundEffect {
 public:
  explicit SoundEffect(const SoundSamples& samples);
  ~SoundEffect();
  SoundEffect(const SoundEffect&) = delete;
  SoundEffect& operator=(const SoundEffect&) = delete;

  void Play(std::int32_t volume);

 private:
  int voice_;
};

}  // namespace mawarin
