// Plays the game's six sounds through the program's own sound path into a private audio server
// and listens to what the server's sink got: each sound 20 times (or the given number), one at
// a time, started at game-tick boundaries of the game clock. Prints one line:
//
//   sound_probe played=N heard=N full_length=N onset_jitter_ms_median=X onset_jitter_ms_p90=X
//               output_latency_ms=X
//
// heard: the sound is in the recording within 100 ms of where its play call puts it (counted
// on from the sound before, as an empty server buffer shifts all that follows); full_length:
// all of it, as in its file. The silent sound counts as heard and whole when the recording is silent over its
// length there (nothing else can be told of it), and has no onset. Jitter: each onset in the
// recording against its play call, both taken from the first. Latency: the mixing buffer plus
// what the server reports for the stream's buffer and its sink. Details go to stderr; with
// SOUND_PROBE_RECORDING set to a path, the recording is kept there.
//
//   sound_probe [plays-per-sound]

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "harness/PrivateAudioServer.h"
#include "harness/SoundMatcher.h"
#include "harness/TempFolder.h"
#include "harness/WaitUntil.h"
#include "kit/PeriodicTimer.h"
#include "platform/clock/Microseconds.h"
#include "platform/windows/Runtime.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundSeams.h"
#include "platform/clock/Timer.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using harness::PrivateAudioServer;
using harness::SoundMatcher;
using namespace std::chrono_literals;

constexpr std::array<const char*, 6> kSoundFiles = {"StopSnd.wav", "HitSnd.wav",      "LockSnd.wav",
                                                    "EndSnd.wav",  "SoundVolSnd.wav", "SilenceSnd.wav"};
constexpr double kTickUs = 32'000.0;
constexpr int kGapTicks = 3;               // of silence between two sounds
constexpr double kMatchWindowMs = 100.0;   // how far from where its call puts it a sound may be found

struct Played {
  std::size_t sound;
  double call_us;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

double Median(std::vector<double> values) { return Percentile(std::move(values), 0.5); }

// Plays the sounds in turn at tick boundaries, each after the last one has ended and a short gap.
std::vector<Played> PlayAll(const std::vector<Ref<Sound>>& sounds, const std::vector<double>& lengths_ms, int repeats) {
  std::vector<Played> played;
  const std::size_t total = sounds.size() * static_cast<std::size_t>(repeats);
  long wait_ticks = 0;
  auto clock = New<PeriodicTimer>();
  clock->PeriodicAction.Bind([&](PeriodicTimer&, std::int32_t) {
    if (wait_ticks-- > 0) return;
    if (played.size() == total) {
      QuitEventLoop();
      return;
    }
    const std::size_t which = played.size() % sounds.size();
    sounds[which]->SetVolume(100);
    played.push_back({which, Microseconds()});
    sounds[which]->Play();
    wait_ticks = static_cast<long>(std::ceil(lengths_ms[which] * 1000.0 / kTickUs)) + kGapTicks;
  });
  clock->Setup(8, 32);
  clock->TimerStart(0);
  RunEventLoop();
  clock->TimerStop();
  clock->Close();
  return played;
}

// Waits, with the event loop running, for about the given time.
void RunFor(std::chrono::milliseconds span) {
  auto stop = New<Timer>();
  stop->Action.Bind([](Timer&) { QuitEventLoop(); });
  stop->SetPeriod(static_cast<int>(span.count()));
  stop->SetMode(Timer::kModeSingle);
  RunEventLoop();
}

double SampleLatencyMs(const PrivateAudioServer& server, int buffer_frames, int rate) {
  std::vector<double> readings;
  for (int i = 0; i < 5; ++i) {
    const double us = server.StreamLatencyUs();
    if (us >= 0.0) readings.push_back(us / 1000.0);
    RunFor(100ms);
  }
  if (readings.empty() || rate <= 0) return -1.0;
  return Median(readings) + 1000.0 * buffer_frames / rate;
}

int Probe(const PrivateAudioServer& server, const fs::path& work, int repeats) {

  std::vector<Ref<Sound>> sounds;
  std::vector<SoundMatcher::Template> templates;
  std::vector<double> lengths_ms;
  for (const char* file : kSoundFiles) {
    const std::string path = std::string(MAWARIN_RESOURCES_DIR) + "/" + file;
    sounds.push_back(Sound::Open(path));
    templates.push_back({file, SoundMatcher::ReadWav(path)});
    lengths_ms.push_back(static_cast<double>(templates.back().samples.size()) * 1000.0 / SoundMatcher::kSampleRate);
    if (!sounds.back() || templates.back().samples.empty()) {
      std::fprintf(stderr, "sound_probe: cannot read %s\n", path.c_str());
      return 1;
    }
  }
  if (!harness::WaitUntil([] { return seams::CurrentSoundOutput().open; }, 10s)) {
    std::fprintf(stderr, "sound_probe: the output stream did not open on the private server\n");
    return 1;
  }
  const seams::SoundOutputState output = seams::CurrentSoundOutput();
  PrivateAudioServer::Recorder recorder(server, work / "monitor.raw");
  if (!recorder.Ok()) {
    std::fprintf(stderr, "sound_probe: cannot record the sink's monitor\n");
    return 1;
  }
  // A stream that has just opened takes a moment before the server asks for data evenly.
  RunFor(2500ms);
  const double latency_before = SampleLatencyMs(server, output.buffer_frames, output.rate);
  const int streams_before = server.SinkInputCount();

  const std::vector<Played> played = PlayAll(sounds, lengths_ms, repeats);
  RunFor(1500ms);
  const double latency_after = SampleLatencyMs(server, output.buffer_frames, output.rate);
  const int streams_after = server.SinkInputCount();
  recorder.Stop();

  const SoundMatcher::Samples recording = recorder.Samples();
  // To listen to it: mono 16-bit little-endian samples at 44.1 kHz.
  if (const char* keep = std::getenv("SOUND_PROBE_RECORDING")) {
    fs::copy_file(work / "monitor.raw", keep, fs::copy_options::overwrite_existing);
  }
  const std::vector<SoundMatcher::Found> found = SoundMatcher(templates).Find(recording);
  std::vector<bool> used(found.size(), false);
  const auto at_rate = [](double ms) {
    return static_cast<long>(std::lround(ms * SoundMatcher::kSampleRate / 1000.0));
  };

  // The first audible play anchors the recording's time to the calls'.
  const Played* anchor_play = nullptr;
  long anchor_start = 0;
  for (const Played& p : played) {
    if (p.sound == kSoundFiles.size() - 1) continue;
    for (const SoundMatcher::Found& f : found) {
      if (f.name == kSoundFiles[p.sound]) {
        anchor_play = &p;
        anchor_start = static_cast<long>(f.start);
        break;
      }
    }
    break;
  }
  int heard = 0;
  int whole = 0;
  int unknown = 0;
  int broken_at_underruns = 0;    // not heard whole, and the server's log shows it ran dry then
  std::vector<double> jitter;
  // Each onset against the one before, where the server did not run dry in between: an empty
  // buffer moves every later sound by the time it lost, which the figures from the first carry.
  std::vector<double> step_jitter;
  std::optional<std::pair<double, double>> previous;  // the last heard play's call and offset
  for (const Played& p : played) {
    if (anchor_play == nullptr) break;
    const double since_ms = (p.call_us - anchor_play->call_us) / 1000.0;
    const bool underrun =
        server.UnderrunBetween(p.call_us - 300'000.0, p.call_us + lengths_ms[p.sound] * 1000.0 + 500'000.0);
    bool whole_here = false;
    const long predicted = anchor_start + at_rate(since_ms);
    // Where to look follows the sounds before: an empty server buffer moves every later one.
    const double drift_ms = previous ? previous->second : 0.0;
    if (p.sound == kSoundFiles.size() - 1) {
      const std::size_t length = templates[p.sound].samples.size();
      const long there = predicted + at_rate(drift_ms);
      if (there >= 0 && SoundMatcher::IsSilent(recording, static_cast<std::size_t>(there), length)) {
        ++heard;
        ++whole;
      } else {
        std::fprintf(stderr, "  %s at %.0f ms: the recording is not silent there\n", kSoundFiles[p.sound], since_ms);
      }
      continue;
    }
    bool heard_here = false;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const double off_ms = (static_cast<double>(found[i].start) - static_cast<double>(predicted)) * 1000.0 /
                            SoundMatcher::kSampleRate;
      if (used[i] || found[i].name != kSoundFiles[p.sound] || std::abs(off_ms - drift_ms) > kMatchWindowMs) continue;
      used[i] = true;
      heard_here = true;
      whole_here = found[i].Whole();
      if (!whole_here) {
        std::fprintf(stderr, "  %s at %.0f ms: %.1f of %.1f ms as played%s\n", found[i].name.c_str(), since_ms,
                     found[i].heard_ms, found[i].length_ms, underrun ? " (the server ran dry then)" : "");
      }
      jitter.push_back(std::abs(off_ms));
      if (previous && !server.UnderrunBetween(previous->first - 300'000.0, p.call_us + 500'000.0)) {
        step_jitter.push_back(std::abs(off_ms - previous->second));
      }
      previous = std::make_pair(p.call_us, off_ms);
      break;
    }
    if (!heard_here) {
      std::fprintf(stderr, "  %s at %.0f ms: not heard within %.0f ms of where its call puts it%s\n",
                   kSoundFiles[p.sound], since_ms, kMatchWindowMs, underrun ? " (the server ran dry then)" : "");
    }
    heard += heard_here ? 1 : 0;
    whole += whole_here ? 1 : 0;
    if (!whole_here && underrun) ++broken_at_underruns;
  }
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i].name == "?") ++unknown;
  }
  // The anchor's own zero is not a measurement.
  if (!jitter.empty()) jitter.erase(jitter.begin());

  std::printf(
      "sound_probe played=%zu heard=%d full_length=%d onset_jitter_ms_median=%.2f onset_jitter_ms_p90=%.2f "
      "output_latency_ms=%.1f\n",
      played.size(), heard, whole, Median(jitter), Percentile(jitter, 0.9), std::max(latency_before, latency_after));
  std::fprintf(stderr,
               "  (driver %s, %d Hz, %d-frame buffer; latency %.1f ms before, %.1f ms after playing; streams %d "
               "before, %d after; %d underruns in the server's log, %d of the sounds not heard whole came at one; "
               "onset against the one before, away from them: median %.2f ms, p90 %.2f ms of %zu; %d pieces of sound "
               "matching no file; %.1f s recorded)\n",
               output.driver.c_str(), output.rate, output.buffer_frames, latency_before, latency_after,
               streams_before, streams_after, server.UnderrunCount(), broken_at_underruns, Median(step_jitter),
               Percentile(step_jitter, 0.9), step_jitter.size(), unknown,
               static_cast<double>(recording.size()) / SoundMatcher::kSampleRate);
  std::fflush(stdout);
  return 0;
}

}  // namespace
}  // namespace mawarin

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const mawarin::harness::TempFolder work_folder("mawarin-sound-probe");
  const fs::path work = work_folder.Path();
  int status = 1;
  {
    // The server outlives the program's output stream, which closes with the runtime.
    const mawarin::harness::PrivateAudioServer server(work);
    if (!server.Ok()) {
      std::fprintf(stderr, "sound_probe: %s\n", server.Error().c_str());
    } else {
      for (const auto& [name, value] : server.Environment()) setenv(name.c_str(), value.c_str(), 1);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      mawarin::StartRuntime(argc, argv);
      status = mawarin::Probe(server, work, repeats);
      mawarin::StopRuntime();
    }
  }
  return status;
}
