/*
 * Lets a test swap the sound route for a recorder that appends each play and beep to a list, read
 * that list back, and read the output stream's current state.
 */
#include "platform/sound/SoundSeams.h"

#include "platform/sound/Sound.h"
#include "platform/sound/internal/SoundEffect.h"
#include "platform/sound/internal/SoundOutput.h"
#include "platform/sound/internal/SoundRoute.h"

namespace mawarin::seams {

namespace {

std::vector<PlayedSound> g_recorded;

void NoteSound(const std::string& name, std::int32_t volume, SoundEffect*) { g_recorded.push_back({name, volume}); }
void NoteBeep() { g_recorded.push_back({kBeepName, 100}); }

constexpr SoundRoute kRecorder{NoteSound, NoteBeep};

}  // namespace

void StartRecordingSounds() {
  // Clearing first means a new recording holds only what is played after it starts.
  g_recorded.clear();
  UseSoundRoute(&kRecorder);
}

void StopRecordingSounds() {
  UseSoundRoute(nullptr);
  g_recorded.clear();
}

std::vector<PlayedSound> RecordedSounds() { return g_recorded; }

// With a null effect the real route's PlayOut skips it, so only the recorder notes it.
Ref<Sound> NewTestSound(const std::string& name) { return New<Sound>(name, nullptr); }

SoundOutputState CurrentSoundOutput() {
  const SoundOutput::State state = SoundOutput::Instance().Current();
  return {state.open, state.driver, state.rate, state.buffer_frames};
}

}  // namespace mawarin::seams
