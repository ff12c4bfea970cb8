#pragma once

// Hooks into the sound room, for tests (and the in-process probes in bench/) only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace mawarin {
class Sound;
}

namespace mawarin::seams {

// While recording, Play sounds nothing and notes the sound's name and volume instead.
struct PlayedSound {
  std::string name;
  std::int32_t volume;
  bool operator==(const PlayedSound&) const = default;
};
inline constexpr const char* kBeepName = "(system beep)";
void StartRecordingSounds();
void StopRecordingSounds();
std::vector<PlayedSound> RecordedSounds();
// A sound of that name without a file behind it; it plays only into the recorder.
Ref<Sound> NewTestSound(const std::string& name);

// The output stream as it is now: open or not, the audio system under it, its rate and the
// frames of its mixing buffer.
struct SoundOutputState {
  bool open = false;
  std::string driver;
  int rate = 0;
  int buffer_frames = 0;
};
SoundOutputState CurrentSoundOutput();

}  // namespace mawarin::seams
