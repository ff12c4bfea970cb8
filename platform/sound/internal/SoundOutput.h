#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/internal/MixSchedule.h"
#include "platform/sound/internal/SoundSamples.h"

namespace mawarin {

// The one audio output stream of the run (SDL2 audio with SDL2_mixer), into which every sound
// is mixed on a channel of its own. A keeper thread opens it at first use, notices when the
// device or audio server goes away and opens it again once one answers, so nothing on the
// game's side ever waits for the audio system. Without a device, playing does nothing.
class SoundOutput {
 public:
  static constexpr int kBufferFrames = 256;
  // Every sound is mixed at this share of its level: two sounds at full volume together then stay
  // within full scale, where the mixer would clip them. The volumes keep their ratios.
  static constexpr int kHeadroomDivisor = 2;

  struct State {
    bool open = false;
    std::string driver;      // SDL's name for the audio system in use
    int rate = 0;            // frames per second
    int buffer_frames = 0;   // of the mixing buffer
  };

  // The one output; it lives until the process ends.
  static SoundOutput& Instance();

  // A voice for these samples; the output opens at the first one.
  int AddVoice(const SoundSamples& samples);
  void RemoveVoice(int voice);
  // Starts the voice from its beginning at the volume (0–100), cutting off its earlier play.
  void Play(int voice, std::int32_t volume);

  State Current();

  // Closes the stream and ends the keeper for good; voices made later stay silent.
  void Shutdown();

 private:
  struct Voice;

  SoundOutput();
  ~SoundOutput() = delete;  // outlives every sound, also those in static caches

  void Keep();
  bool Open(std::string& why);
  void Close();
  bool DeviceWentAway();
  void ReportOnce(const std::string& line);
  void PrepareChannels();
  static void OnMixed(void* self, std::uint8_t* stream, int length);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread keeper_;
  bool keeper_started_ = false;
  bool stopping_ = false;
  bool keeper_done_ = false;
  bool open_ = false;
  bool reported_ = false;
  State state_;
  std::vector<std::unique_ptr<Voice>> voices_;  // the index is the voice and its channel
  std::mutex schedule_mutex_;  // the mixer's thread reports to the schedule
  MixSchedule schedule_;
};

}  // namespace mawarin
