/*
 * Opens a sound by reading its WAV file into samples and giving them a voice in the output stream.
 * Each play and each beep goes through the current route, which starts as the output stream and
 * the desktop alert and which a test can swap for a recorder.
 */
#include "platform/sound/Sound.h"

#include <QApplication>
#include <algorithm>
#include <filesystem>

#include "platform/sound/internal/SoundEffect.h"
#include "platform/sound/internal/SoundOutput.h"
#include "platform/sound/internal/SoundRoute.h"
#include "platform/sound/internal/SoundSamples.h"

namespace mawarin {

Ref<Sound> Sound::Open(const std::string& path) {
  // A missing path or a folder gives an empty reference before any reading is tried.
  if (!std::filesystem::is_regular_file(path)) return {};
  const std::optional<SoundSamples> samples = SoundSamples::Read(path);
  if (!samples) return {};
  const std::string name = std::filesystem::path(path).filename().string();
  return New<Sound>(name, std::make_unique<SoundEffect>(*samples));
}

Sound::Sound(std::string name, std::unique_ptr<SoundEffect> effect)
    : name_(std::move(name)), effect_(std::move(effect)) {}

Sound::~Sound() = default;

// Out-of-range values are clamped: 150 is kept as 100 and -5 as 0.
void Sound::SetVolume(std::int32_t volume) { volume_ = std::clamp(volume, 0, 100); }

namespace {

void PlayOut(const std::string&, std::int32_t volume, SoundEffect* effect) {
  if (effect != nullptr) effect->Play(volume);
}

void DesktopBeep() {
  // The beep is skipped when no Qt application object exists.
  if (QCoreApplication::instance() != nullptr) QApplication::beep();
}

constexpr SoundRoute kOutputRoute{PlayOut, DesktopBeep};
const SoundRoute* g_route = &kOutputRoute;

}  // namespace

// A null route puts the real route back, so g_route is never null and Play and SystemBeep call
// through it without a check.
void UseSoundRoute(const SoundRoute* route) { g_route = route != nullptr ? route : &kOutputRoute; }

// The effect is null for a sound made without a file, and PlayOut then plays nothing.
void Sound::Play() { g_route->play(name_, volume_, effect_.get()); }

void SystemBeep() { g_route->beep(); }

void StopSoundOutput() { SoundOutput::Instance().Shutdown(); }

}  // namespace mawarin
