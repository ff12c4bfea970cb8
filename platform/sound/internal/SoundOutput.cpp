#include "platform/sound/internal/SoundOutput.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mawarin {

namespace {

using namespace std::chrono_literals;

constexpr auto kRetryPeriod = 2s;    // while there is no output, how often to try again
constexpr auto kWatchPeriod = 100ms;  // while there is, how often to look whether it is still there
constexpr auto kShutdownLimit = 3s;   // a hung audio server must not hold up the program's end
constexpr std::size_t kFrameBytes = sizeof(std::int16_t) * SoundSamples::kChannels;

// ALSA prints its own complaints to stderr when it finds no card; the program says it once.
void Quiet(const char*, int, const char*, int, const char*, ...) {}
void QuietLog(void*, int, SDL_LogPriority, const char*) {}

double NowUs() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// SDL asks PulseAudio (or PipeWire's stand-in for it) for a server buffer of one mixing buffer
// only, and refills it only once it has run dry: the sink then runs out between two fills at
// the slightest delay. 20 ms keeps the stream fed and the whole path near 25 ms. A player who
// sets it knows better. Set on the main thread, before any other thread reads the environment.
void ChooseServerBuffer() { setenv("PULSE_LATENCY_MSEC", "20", 0); }

void PrepareLibraries() {
  snd_lib_error_set_handler(Quiet);
  SDL_LogSetOutputFunction(QuietLog, nullptr);
  // SDL's events come with its audio; its signal handlers would swallow the program's SIGINT
  // and SIGTERM.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "まわりん");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "効果音");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
}

}  // namespace

// A sound ready to be mixed: its frames after a stretch of silence, and the chunk that the
// mixer plays, which points into them.
struct SoundOutput::Voice {
  explicit Voice(const SoundSamples& samples)
      : lead_frames(static_cast<std::size_t>(MixSchedule::kMostLeadBuffers) * kBufferFrames),
        frames(samples.FrameCount()),
        buffer((lead_frames + frames) * 2, 0) {
    std::transform(samples.Frames().begin(), samples.Frames().end(),
                   buffer.begin() + static_cast<std::ptrdiff_t>(lead_frames * 2),
                   [](std::int16_t s) { return static_cast<std::int16_t>(s / kHeadroomDivisor); });
  }

  std::size_t lead_frames;
  std::size_t frames;
  std::vector<std::int16_t> buffer;
  Mix_Chunk chunk{};
};

SoundOutput& SoundOutput::Instance() {
  static auto* output = new SoundOutput;
  return *output;
}

SoundOutput::SoundOutput() : schedule_(1e6 * kBufferFrames / SoundSamples::kRate, kBufferFrames) {}

int SoundOutput::AddVoice(const SoundSamples& samples) {
  std::lock_guard lock(mutex_);
  if (!keeper_started_ && !stopping_) {
    keeper_started_ = true;
    ChooseServerBuffer();
    keeper_ = std::thread([this] { Keep(); });
  }
  auto free = std::find(voices_.begin(), voices_.end(), nullptr);
  if (free == voices_.end()) free = voices_.insert(voices_.end(), nullptr);
  *free = std::make_unique<Voice>(samples);
  if (open_) PrepareChannels();
  return static_cast<int>(free - voices_.begin());
}

void SoundOutput::RemoveVoice(int voice) {
  std::lock_guard lock(mutex_);
  if (voice < 0 || static_cast<std::size_t>(voice) >= voices_.size()) return;
  // The mixer lets go of the samples before they go.
  if (open_) Mix_HaltChannel(voice);
  voices_[static_cast<std::size_t>(voice)].reset();
}

void SoundOutput::Play(int voice, std::int32_t volume) {
  std::lock_guard lock(mutex_);
  if (!open_ || voice < 0 || static_cast<std::size_t>(voice) >= voices_.size()) return;
  if (!voices_[static_cast<std::size_t>(voice)]) return;
  Voice& v = *voices_[static_cast<std::size_t>(voice)];
  std::size_t lead = 0;
  {
    std::lock_guard schedule_lock(schedule_mutex_);
    lead = static_cast<std::size_t>(schedule_.LeadFrames(NowUs()));
  }
  v.chunk.allocated = 0;
  v.chunk.abuf = reinterpret_cast<Uint8*>(v.buffer.data() + (v.lead_frames - lead) * 2);
  v.chunk.alen = static_cast<Uint32>((lead + v.frames) * kFrameBytes);
  v.chunk.volume = MIX_MAX_VOLUME;
  Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100.0)));
  Mix_PlayChannel(voice, &v.chunk, 0);
}

SoundOutput::State SoundOutput::Current() {
  std::lock_guard lock(mutex_);
  return state_;
}

void SoundOutput::Shutdown() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  if (!keeper_started_) return;
  wake_.notify_all();
  const bool done = wake_.wait_for(lock, kShutdownLimit, [this] { return keeper_done_; });
  lock.unlock();
  if (done) {
    keeper_.join();
  } else {
    keeper_.detach();
  }
}

void SoundOutput::Keep() {
  PrepareLibraries();
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!open_) {
      lock.unlock();
      std::string why;
      const bool opened = Open(why);
      if (!opened) ReportOnce("no sound output (" + why + "); the game plays silent");
      lock.lock();
      if (!opened) wake_.wait_for(lock, kRetryPeriod, [this] { return stopping_; });
      continue;
    }
    wake_.wait_for(lock, kWatchPeriod, [this] { return stopping_; });
    if (stopping_) break;
    lock.unlock();
    if (DeviceWentAway()) {
      ReportOnce("the sound output went away; the game plays silent until it is back");
      Close();
    }
    lock.lock();
  }
  lock.unlock();
  Close();
  SDL_Quit();
  lock.lock();
  keeper_done_ = true;
  wake_.notify_all();
}

bool SoundOutput::Open(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudioDevice(SoundSamples::kRate, AUDIO_S16SYS, SoundSamples::kChannels, kBufferFrames, nullptr, 0) != 0) {
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  {
    std::lock_guard schedule_lock(schedule_mutex_);
    schedule_.Restart();
  }
  Mix_SetPostMix(OnMixed, this);
  std::lock_guard lock(mutex_);
  state_ = State{true, driver != nullptr ? driver : "", rate, kBufferFrames};
  open_ = true;
  PrepareChannels();
  return true;
}

void SoundOutput::Close() {
  {
    std::lock_guard lock(mutex_);
    if (!open_) return;
    open_ = false;
    state_.open = false;
    Mix_HaltChannel(-1);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOutput::DeviceWentAway() {
  bool gone = false;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0) gone = true;
  }
  return gone;
}

void SoundOutput::ReportOnce(const std::string& line) {
  if (reported_) return;
  reported_ = true;
  std::fprintf(stderr, "mawarin: %s\n", line.c_str());
  std::fflush(stderr);
}

void SoundOutput::OnMixed(void* self, std::uint8_t*, int) {
  auto* output = static_cast<SoundOutput*>(self);
  std::lock_guard lock(output->schedule_mutex_);
  output->schedule_.Mixed(NowUs());
}

void SoundOutput::PrepareChannels() {
  Mix_AllocateChannels(std::max<int>(1, static_cast<int>(voices_.size())));
}

}  // namespace mawarin
