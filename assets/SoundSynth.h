#pragma once

#include <cstdint>
#include <vector>

namespace mawarin::assets {

// The game's six sounds, made from sine partials and filtered noise: mono 16-bit samples at
// 44.1 kHz. Every sound starts and ends at zero, so none of them clicks when it is cut.
class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;
  using Samples = std::vector<std::int16_t>;

  static Samples Stop();          // a short crisp click: the disc is stopped
  static Samples Hit();           // a bright two-note chime: a stop right on the mark
  static Samples Lock();          // a latch falling home: the disc is back at the top
  static Samples End();           // a short fanfare: the game is over
  static Samples VolumeSample();  // a plain tone to judge the volume by
  static Samples Silence();       // keeps the sound output awake between effects
};

}  // namespace mawarin::assets
