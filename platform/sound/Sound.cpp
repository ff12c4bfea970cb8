#include "platform/sound/Sound.h"

#include <QApplication>
#include <algorithm>
#include <filesystem>

#include "platform/sound/internal/SoundOutput.h"
#include "platform/sound/internal/SoundSamples.h"
#include "platform/sound/SoundSeams.h"

namespace mawarin {

namespace {
bool g_recording = false;
std::vector<seams::PlayedSound> g_recorded;
}  // namespace

// The sound's voice in the output stream; tests make sounds without one.
class SoundEffect {
 public:
  explicit SoundEffect(const SoundSamples& samples) : voice_(SoundOutput::Instance().AddVoice(samples)) {}
  ~SoundEffect() { SoundOutput::Instance().RemoveVoice(voice_); }
  SoundEffect(const SoundEffect&) = delete;
  SoundEffect& operator=(const SoundEffect&) = delete;

  void Play(std::int32_t volume) { SoundOutput::Instance().Play(voice_, volume); }

 private:
  int voice_;
};

Ref<Sound> Sound::Open(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) return {};
  const std::optional<SoundSamples> samples = SoundSamples::Read(path);
  if (!samples) return {};
  const std::string name = std::filesystem::path(path).filename().string();
  return New<Sound>(name, std::make_unique<SoundEffect>(*samples));
}

Sound::Sound(std::string name, std::unique_ptr<SoundEffect> effect)
    : name_(std::move(name)), effect_(std::move(effect)) {}

Sound::~Sound() = default;

void Sound::SetVolume(std::int32_t volume) { volume_ = std::clamp(volume, 0, 100); }

void Sound::Play() {
  if (g_recording) {
    g_recorded.push_back({name_, volume_});
    return;
  }
  if (effect_) effect_->Play(volume_);
}

void SystemBeep() {
  if (g_recording) {
    g_recorded.push_back({seams::kBeepName, 100});
    return;
  }
  if (QCoreApplication::instance() != nullptr) QApplication::beep();
}

void StopSoundOutput() { SoundOutput::Instance().Shutdown(); }

namespace seams {
void StartRecordingSounds() {
  g_recording = true;
  g_recorded.clear();
}
void StopRecordingSounds() {
  g_recording = false;
  g_recorded.clear();
}
std::vector<PlayedSound> RecordedSounds() { return g_recorded; }
Ref<Sound> NewTestSound(const std::string& name) { return New<Sound>(name, nullptr); }
SoundOutputState CurrentSoundOutput() {
  const SoundOutput::State state = SoundOutput::Instance().Current();
  return {state.open, state.driver, state.rate, state.buffer_frames};
}
}  // namespace seams

}  // namespace mawarin
