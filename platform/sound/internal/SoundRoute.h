#pragma once

#include <cstdint>
#include <string>

namespace mawarin {

class SoundEffect;

// Where Sound::Play and SystemBeep send what they sound: the output stream and the desktop's
// alert, unless a test notes them down instead (SoundSeams.h). The effect is the sound's voice in
// the output stream, null for a sound without a file behind it. Used inside the platform only.
struct SoundRoute {
  void (*play)(const std::string& name, std::int32_t volume, SoundEffect* effect);
  void (*beep)();
};

// nullptr puts the output stream and the desktop's alert back.
void UseSoundRoute(const SoundRoute* route);

}  // namespace mawarin
