#include "platform/Sound.h"

#include <QApplication>
#include <QSoundEffect>
#include <QDeadlineTimer>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "platform/TestSeams.h"

namespace mawarin {

namespace {

bool g_recording = false;
std::vector<testing::PlayedSound> g_recorded;

std::uint32_t LittleEndian32(const unsigned char* p) {
  return p[0] | (p[1] << 8U) | (p[2] << 16U) | (static_cast<std::uint32_t>(p[3]) << 24U);
}
std::uint16_t LittleEndian16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8U)); }

// Whether the file is a RIFF WAVE of plain PCM that the player decodes: 8 or 16 bits, with its
// format before its samples. Checked here because the player itself only finds out later, after
// loading in the background.
bool IsPlayableWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return false;
  if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) return false;

  bool format_ok = false;
  std::array<unsigned char, 8> header{};
  while (in.read(reinterpret_cast<char*>(header.data()), header.size())) {
    const std::uint32_t size = LittleEndian32(header.data() + 4);
    if (std::memcmp(header.data(), "fmt ", 4) == 0) {
      if (size < 16) return false;
      std::array<unsigned char, 16> fmt{};
      if (!in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return false;
      const std::uint16_t tag = LittleEndian16(fmt.data());
      const std::uint16_t channels = LittleEndian16(fmt.data() + 2);
      const std::uint32_t rate = LittleEndian32(fmt.data() + 4);
      const std::uint16_t bits = LittleEndian16(fmt.data() + 14);
      format_ok = tag == 1 && channels >= 1 && rate > 0 && (bits == 8 || bits == 16);
      if (!format_ok) return false;
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1U)), std::ios::cur);
    } else if (std::memcmp(header.data(), "data", 4) == 0) {
      return format_ok;
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1U)), std::ios::cur);
    }
  }
  return false;
}

}  // namespace

namespace {

// Every Qt sound effect that exists, also those whose Sound has gone while Qt still loads their
// samples in the background: the runtime waits for those loads before it ends, since Qt's loader
// thread cannot be cut off midway without losing what it holds.
std::set<QSoundEffect*>& LiveEffects() {
  // Never destroyed: sounds kept in static caches may go after every other static object.
  static auto* effects = new std::set<QSoundEffect*>;
  return *effects;
}

bool IsLoading(const QSoundEffect* effect) { return effect->status() == QSoundEffect::Loading; }

void Dispose(QSoundEffect* effect) {
  LiveEffects().erase(effect);
  delete effect;
}

}  // namespace

// The player behind a Sound; tests make sounds without one.
class SoundEffect {
 public:
  explicit SoundEffect(const std::string& path) : effect_(new QSoundEffect) {
    LiveEffects().insert(effect_);
    effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  }
  ~SoundEffect() {
    if (!IsLoading(effect_)) {
      Dispose(effect_);
      return;
    }
    QSoundEffect* loading = effect_;
    QObject::connect(loading, &QSoundEffect::statusChanged, [loading] {
      if (!IsLoading(loading)) QMetaObject::invokeMethod(loading, [loading] { Dispose(loading); }, Qt::QueuedConnection);
    });
  }
  SoundEffect(const SoundEffect&) = delete;
  SoundEffect& operator=(const SoundEffect&) = delete;

  void Play(std::int32_t volume) {
    effect_->setVolume(static_cast<float>(volume) / 100.0F);
    effect_->play();
  }

 private:
  QSoundEffect* effect_;
};

void WaitForSoundLoads() {
  if (QCoreApplication::instance() == nullptr) return;
  auto any_loading = [] { return std::any_of(LiveEffects().begin(), LiveEffects().end(), IsLoading); };
  const QDeadlineTimer deadline(2000);
  while (any_loading() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::yieldCurrentThread();
  }
  // Sounds already dropped have their disposal queued.
  QCoreApplication::sendPostedEvents();
}

Ref<Sound> Sound::Open(const std::string& path) {
  if (!std::filesystem::is_regular_file(path) || !IsPlayableWav(path)) return {};
  const std::string name = std::filesystem::path(path).filename().string();
  return New<Sound>(name, std::make_unique<SoundEffect>(path));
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
    g_recorded.push_back({testing::kBeepName, 100});
    return;
  }
  if (QCoreApplication::instance() != nullptr) QApplication::beep();
}

namespace testing {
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
}  // namespace testing

}  // namespace mawarin
