#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace mawarin {

class SoundEffect;

// A short sound from a WAV file (PCM, 8 or 16 bits), mixed into the program's one output
// stream. Playing never blocks and never fails: without an audio device nothing is heard.
class Sound : public Object {
 public:
  // Empty when the file is missing or is no WAV file that can be played.
  static Ref<Sound> Open(const std::string& path);

  ~Sound() override;

  // The file's name, without its folder.
  const std::string& Name() const { return name_; }

  // 0 (silent) to 100 (full); other values are taken to the nearer end.
  std::int32_t Volume() const { return volume_; }
  void SetVolume(std::int32_t volume);

  // Starts the sound from its beginning, at the current volume. Played again while it still
  // sounds, it starts over rather than sounding twice, as one voice does.
  void Play();

  // Platform use only.
  Sound(std::string name, std::unique_ptr<SoundEffect> effect);

 private:
  std::string name_;
  std::unique_ptr<SoundEffect> effect_;
  std::int32_t volume_ = 100;
};

// The system's alert sound.
void SystemBeep();

// Platform use only: closes the output stream at the end of the run.
void StopSoundOutput();

}  // namespace mawarin
