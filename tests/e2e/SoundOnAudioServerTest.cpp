// The game's sounds as a player hears them: played through the program's own sound path into a
// real audio server (a private PulseAudio with a null sink), whose sink is recorded and
// compared with the sound files. The first tests drive the sound player in this process; the
// last ones start the built program on a virtual display and play it with real X input.
//
// The machines that run the tests may stall a process for tens of milliseconds, which empties
// a short audio buffer however well the program feeds it. The streams here therefore ask the
// server for a long buffer, and a sound that comes out broken is played again only when the
// server's log shows that it ran dry at that moment; the figures at the program's own buffer are
// the sound probe's business (bench/SoundProbe.cpp).

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/PrivateAudioServer.h"
#include "harness/SoundMatcher.h"
#include "harness/TempFolder.h"
#include "harness/WaitUntil.h"
#include "kit/SoundPlayer.h"
#include "platform/clock/Microseconds.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundSeams.h"
#include "tests/e2e/DesktopGame.h"
#include "tests/e2e/GameScreen.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using harness::PrivateAudioServer;
using harness::SoundMatcher;
using harness::WaitUntil;
using Found = SoundMatcher::Found;
using namespace std::chrono_literals;

constexpr const char* kLongServerBuffer = "250";  // ms: longer than the stalls seen on test machines
constexpr std::array<const char*, 6> kSoundFiles = {"StopSnd.wav", "HitSnd.wav",      "LockSnd.wav",
                                                    "EndSnd.wav",  "SoundVolSnd.wav", "SilenceSnd.wav"};
constexpr std::array<std::int32_t, 9> kStepVolumes = {100, 70, 50, 35, 25, 17, 12, 8, 6};

std::string Resource(const std::string& name) { return std::string(MAWARIN_RESOURCES_DIR) + "/" + name; }

std::vector<SoundMatcher::Template> GameSounds() {
  std::vector<SoundMatcher::Template> templates;
  for (const char* file : kSoundFiles) templates.push_back({file, SoundMatcher::ReadWav(Resource(file))});
  return templates;
}

double LengthMs(const std::string& file) {
  return static_cast<double>(SoundMatcher::ReadWav(Resource(file)).size()) * 1000.0 / SoundMatcher::kSampleRate;
}

// Every sound is mixed at half its level, so that two at full volume together never clip.
constexpr double kHeadroom = 0.5;

// The mixer's gain for a volume: whole steps of 1/128, under the headroom.
double GainOf(std::int32_t volume) { return kHeadroom * std::lround(volume * 128.0 / 100.0) / 128.0; }

// The largest magnitude among the samples.
int Peak(const SoundMatcher::Samples& samples) {
  int peak = 0;
  for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

std::vector<Found> Named(const std::vector<Found>& found, const std::string& name) {
  std::vector<Found> named;
  for (const Found& f : found) {
    if (f.name == name) named.push_back(f);
  }
  return named;
}

std::string Describe(const std::vector<Found>& found) {
  std::ostringstream out;
  for (const Found& f : found) {
    out << f.name << " at " << std::lround(f.StartMs()) << " ms, gain " << f.gain << ", " << f.heard_ms << " of "
        << f.length_ms << " ms; ";
  }
  return out.str();
}

// The recording from a given sample on, and what it holds.
class Listener {
 public:
  Listener(const PrivateAudioServer& server, const fs::path& file)
      : recorder_(server, file), started_us_(Microseconds()) {}
  bool Ok() const { return recorder_.Ok(); }
  std::size_t Length() const { return recorder_.Samples().size(); }
  SoundMatcher::Samples From(std::size_t first) const {
    SoundMatcher::Samples all = recorder_.Samples();
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())));
    return all;
  }
  // Waits until `ms` more milliseconds are recorded after `first`.
  bool WaitFor(std::size_t first, double ms) const {
    const auto needed = first + static_cast<std::size_t>(ms * SoundMatcher::kSampleRate / 1000.0);
    return WaitUntil([&] { return Length() >= needed; }, std::chrono::milliseconds(static_cast<long>(ms) + 10'000));
  }
  void Stop() { recorder_.Stop(); }
  // About when the sample was recorded, on the steady clock.
  double TimeOf(std::size_t sample) const {
    return started_us_ + static_cast<double>(sample) * 1e6 / SoundMatcher::kSampleRate;
  }

 private:
  PrivateAudioServer::Recorder recorder_;
  double started_us_;
};

// ---------------------------------------------------------------------------------------------
// The sound player and the platform's sounds, in this process.

class SoundPathTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_.emplace("mawarin-sound-path");
    server_ = std::make_unique<PrivateAudioServer>(folder_->Path());
    // The stream opens at the first sound this process loads, on the server named here.
    for (const auto& [name, value] : server_->Environment()) setenv(name.c_str(), value.c_str(), 1);
    setenv("PULSE_LATENCY_MSEC", kLongServerBuffer, 1);
  }
  static void TearDownTestSuite() {
    server_.reset();
    folder_.reset();
  }

  void SetUp() override {
    ASSERT_TRUE(server_->Ok()) << server_->Error();
    for (const char* file : kSoundFiles) {
      sounds_[file] = Sound::Open(Resource(file));
      ASSERT_TRUE(sounds_[file]) << file;
    }
    StartListening();
  }

  void StartListening() {
    listener_.reset();
    listener_ = std::make_unique<Listener>(*server_, folder_->Path() / "monitor.raw");
    ASSERT_TRUE(listener_->Ok());
    ASSERT_TRUE(WaitUntil([] { return seams::CurrentSoundOutput().open; }, 30s)) << "the output did not open";
    // A stream that has just opened takes a moment before it flows: wait until a click comes through.
    bool flowing = false;
    for (int attempt = 0; attempt < 15 && !flowing; ++attempt) {
      flowing = !Named(PlayAndListen([&] { Play("StopSnd.wav", 100); }, 100.0), "StopSnd.wav").empty();
    }
    ASSERT_TRUE(flowing) << "nothing played came through the server";
    // A click played into the stream while it was not flowing yet may still come: wait for quiet.
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::size_t length = listener_->Length();
          const std::size_t quiet = SoundMatcher::kSampleRate / 2;
          return length > quiet && SoundMatcher::IsSilent(listener_->From(length - quiet), 0, quiet);
        },
        10s));
  }

  void Play(const std::string& file, std::int32_t volume) {
    sounds_[file]->SetVolume(volume);
    sounds_[file]->Play();
  }

  // Calls `play` and returns what the recording holds from then until the sounds, `ms` long,
  // are over.
  std::vector<Found> PlayAndListen(const std::function<void()>& play, double ms) {
    const std::size_t first = listener_->Length();
    last_call_us_ = Microseconds();
    play();
    // The server's buffer lies between the call and the sink.
    EXPECT_TRUE(listener_->WaitFor(first, ms + 1000.0));
    last_recording_ = listener_->From(first);
    return SoundMatcher(GameSounds()).Find(last_recording_);
  }

  // As PlayAndListen, but plays again while the sound named comes out broken at a moment when
  // the server's log shows its buffer ran dry; returns what the last try found.
  std::vector<Found> PlayWhole(const std::function<void()>& play, const std::string& name, double ms) {
    std::vector<Found> found;
    for (int attempt = 0; attempt < 4; ++attempt) {
      found = PlayAndListen(play, ms);
      const std::vector<Found> named = Named(found, name);
      const bool whole = named.size() == 1 && named.front().Whole();
      if (whole || !server_->UnderrunBetween(last_call_us_ - 300'000.0, Microseconds())) break;
    }
    return found;
  }

  static std::optional<harness::TempFolder> folder_;
  static std::unique_ptr<PrivateAudioServer> server_;
  std::map<std::string, Ref<Sound>> sounds_;
  std::unique_ptr<Listener> listener_;
  SoundMatcher::Samples last_recording_;
  double last_call_us_ = 0.0;
};

std::optional<harness::TempFolder> SoundPathTest::folder_;
std::unique_ptr<PrivateAudioServer> SoundPathTest::server_;

TEST_F(SoundPathTest, EveryEffectQueuedForATickOrPlayedAtOnceIsHeardWholeAtFullVolume) {
  auto player = New<SoundPlayer>();
  player->SetVolume(0);
  const struct {
    const char* file;
    std::int32_t priority;  // 0: played at once, as the volume sample is
  } effects[] = {{"StopSnd.wav", 8}, {"HitSnd.wav", 5}, {"LockSnd.wav", 5}, {"EndSnd.wav", 5}, {"SoundVolSnd.wav", 0}};
  for (const auto& effect : effects) {
    SCOPED_TRACE(effect.file);
    const Ref<Sound>& sound = sounds_[effect.file];
    const std::vector<Found> found = PlayWhole(
        [&] {
          if (effect.priority == 0) {
            player->Play(sound);
          } else {
            player->PushQueue(sound, effect.priority);
            player->PlayQueue();
          }
        },
        effect.file, LengthMs(effect.file));
    ASSERT_EQ(found.size(), 1U) << Describe(found);
    EXPECT_EQ(found[0].name, effect.file);
    EXPECT_TRUE(found[0].Whole()) << Describe(found);
    EXPECT_NEAR(found[0].gain, GainOf(100), 0.005);
  }
}

TEST_F(SoundPathTest, TheVolumeStepsFollowTheTableAndOffIsSilent) {
  auto player = New<SoundPlayer>();
  const Ref<Sound>& sample = sounds_["SoundVolSnd.wav"];
  std::array<double, 9> gains{};
  for (std::int32_t step = 0; step <= 9; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    player->SetVolume(step);
    const std::vector<Found> found =
        PlayWhole([&] { player->Play(sample); }, "SoundVolSnd.wav", LengthMs("SoundVolSnd.wav"));
    if (step == 9) {
      EXPECT_TRUE(found.empty()) << Describe(found);
      EXPECT_TRUE(SoundMatcher::IsSilent(last_recording_, 0, last_recording_.size()));
      continue;
    }
    ASSERT_EQ(found.size(), 1U) << Describe(found);
    EXPECT_TRUE(found[0].Whole());
    gains[static_cast<std::size_t>(step)] = found[0].gain;
    EXPECT_NEAR(found[0].gain, GainOf(kStepVolumes[static_cast<std::size_t>(step)]), 0.005);
  }
  // The sixth step is about an eighth as loud as the first.
  EXPECT_NEAR(gains[6] / gains[0], 0.12, 0.005);
}

TEST_F(SoundPathTest, TheSacrificeSoundKeepsToTheOneStreamAndStaysSilent) {
  auto player = New<SoundPlayer>();
  player->SetSacrifice(sounds_["SilenceSnd.wav"], 5);
  const std::size_t first = listener_->Length();
  std::vector<int> streams;
  // Three seconds of empty game ticks, the server asked for its streams twice a second.
  const auto start = std::chrono::steady_clock::now();
  for (int tick = 0; tick < 94; ++tick) {
    std::this_thread::sleep_until(start + tick * 32ms);
    player->PlayQueue();
    if (tick % 16 == 0) streams.push_back(server_->SinkInputCount());
  }
  EXPECT_EQ(streams, std::vector<int>(streams.size(), 1));
  ASSERT_TRUE(listener_->WaitFor(first, 3500.0));
  const SoundMatcher::Samples recording = listener_->From(first);
  EXPECT_TRUE(SoundMatcher::IsSilent(recording, 0, recording.size()));
}

TEST_F(SoundPathTest, DifferentSoundsAreMixedAndTheSoundsOfOneTickStartTogether) {
  auto player = New<SoundPlayer>();
  player->SetVolume(2);  // half volume, so that the sum of the sounds stays below full scale
  const auto tick = [&](std::vector<std::string> files) {
    for (const std::string& file : files) player->PushQueue(sounds_[file], 5);
    player->PlayQueue();
  };
  const std::vector<Found> found = PlayAndListen(
      [&] {
        tick({"EndSnd.wav", "HitSnd.wav"});
        std::this_thread::sleep_for(150ms);
        tick({"StopSnd.wav"});
        std::this_thread::sleep_for(100ms);
        tick({"LockSnd.wav"});
      },
      LengthMs("EndSnd.wav"));
  if (server_->UnderrunBetween(last_call_us_ - 300'000.0, Microseconds())) GTEST_SKIP() << "the server ran dry";
  ASSERT_EQ(found.size(), 4U) << Describe(found);
  EXPECT_EQ(Named(found, "EndSnd.wav").size(), 1U) << Describe(found);
  EXPECT_EQ(Named(found, "HitSnd.wav").size(), 1U) << Describe(found);
  // On the same frame, unless the mixer took its next buffer between the two calls.
  EXPECT_LE(std::max(found[0].start, found[1].start) - std::min(found[0].start, found[1].start), 256U)
      << "the sounds of one tick start apart: " << Describe(found);
  EXPECT_EQ(found[2].name, "StopSnd.wav");
  EXPECT_EQ(found[3].name, "LockSnd.wav");
  for (const Found& f : found) {
    EXPECT_TRUE(f.Whole()) << Describe(found);
    EXPECT_NEAR(f.gain, GainOf(50), 0.005) << Describe(found);
  }
  // Their spacing is the sound probe's business: with the long server buffer of these tests on
  // a loaded machine it can be off by tens of milliseconds.
}

// Guards that two sounds at full volume played together are not clipped by the mixer: the
// loudest two, started in one tick, come out as their sum.
TEST_F(SoundPathTest, TwoSoundsAtFullVolumeTogetherStayWithinFullScale) {
  auto player = New<SoundPlayer>();
  player->SetVolume(0);
  const std::vector<Found> found = PlayAndListen(
      [&] {
        player->PushQueue(sounds_["LockSnd.wav"], 5);
        player->PushQueue(sounds_["SoundVolSnd.wav"], 5);
        player->PlayQueue();
      },
      LengthMs("SoundVolSnd.wav"));
  if (server_->UnderrunBetween(last_call_us_ - 300'000.0, Microseconds())) GTEST_SKIP() << "the server ran dry";
  EXPECT_LT(Peak(last_recording_), 32767);
  ASSERT_EQ(found.size(), 2U) << Describe(found);
  for (const Found& f : found) {
    EXPECT_TRUE(f.Whole()) << Describe(found);
    EXPECT_NEAR(f.gain, GainOf(100), 0.005) << Describe(found);
  }
}

TEST_F(SoundPathTest, ASoundPlayedAgainWhileItStillSoundsStartsOver) {
  PlayAndListen(
      [&] {
        Play("HitSnd.wav", 100);
        std::this_thread::sleep_for(300ms);
        Play("HitSnd.wav", 100);
      },
      300.0 + LengthMs("HitSnd.wav"));
  if (server_->UnderrunBetween(last_call_us_ - 300'000.0, Microseconds())) GTEST_SKIP() << "the server ran dry";
  const SoundMatcher::Samples& r = last_recording_;
  const SoundMatcher::Samples hit = SoundMatcher::ReadWav(Resource("HitSnd.wav"));
  const std::vector<Found> found = Named(SoundMatcher(GameSounds()).Find(r), "HitSnd.wav");
  ASSERT_FALSE(found.empty());
  const std::size_t first = found[0].start;
  auto matches = [&](std::size_t at, std::size_t from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (at + i >= r.size() || std::abs(r[at + i] - hit[from + i] * kHeadroom) > 2) return false;
    }
    return true;
  };
  // The first play as it was cut off, then at most a few buffers of silence ahead of the second
  // (its place in the mix), then the second whole; nothing of the first after the cut.
  std::size_t cut = 0;
  while (cut < hit.size() && matches(first + cut, cut, 1)) ++cut;
  // (Where, to the millisecond, depends on how the machine let the two calls reach the mixer.)
  EXPECT_LT(cut, hit.size() - SoundMatcher::kSampleRate / 10) << "the first play was not cut off";
  std::size_t again = first + cut;
  while (again < r.size() && r[again] == 0 && again < first + cut + 16 * 256) ++again;
  // The second begins where the silence ends (its own first samples may be zero too).
  std::size_t start = again;
  while (start > first + cut && !matches(start, 0, hit.size())) --start;
  EXPECT_TRUE(matches(start, 0, hit.size())) << "the second play is not there whole";
  // The silence is the second play's place in the mix, at most the mix's lead (16 buffers of 256).
  EXPECT_LE(start - (first + cut), 16U * 256U) << "more silence between the two than the mix's lead";
}

TEST_F(SoundPathTest, WhenTheServerGoesAwayPlayingGoesOnSilentlyAndSoundComesBackWithIt) {
  server_->Kill();
  listener_->Stop();
  EXPECT_TRUE(WaitUntil([] { return !seams::CurrentSoundOutput().open; }, 10s));
  double slowest_us = 0.0;
  for (int i = 0; i < 20; ++i) {
    const double before = Microseconds();
    Play(kSoundFiles[static_cast<std::size_t>(i) % 5], 100);
    slowest_us = std::max(slowest_us, Microseconds() - before);
  }
  EXPECT_LT(slowest_us, 20'000.0) << "a play waited for the missing server";

  ASSERT_TRUE(server_->Restart()) << server_->Error();
  StartListening();  // waits for the stream to open again and flow
  const std::vector<Found> found = PlayWhole([&] { Play("EndSnd.wav", 100); }, "EndSnd.wav", LengthMs("EndSnd.wav"));
  ASSERT_EQ(found.size(), 1U) << Describe(found);
  EXPECT_TRUE(found[0].Whole());
}

// ---------------------------------------------------------------------------------------------
// The built program under openbox on a private display, played with xdotool.

class ProgramTest : public testing::Test {
 protected:
  void TearDown() override {
    // On a failure the recording stays beside the program's own output.
    if (HasFailure() && game_) {
      KeepFiles(folder_.Path(), [](const std::string& file) { return file == "monitor.raw"; });
    }
    game_.reset();
  }

  // Declared right after a test's audio server, so that it ends first: on a failure the server's
  // logs, which go with the server's folder, stay beside the program's own output.
  class ServerLogsKept {
   public:
    ServerLogsKept(ProgramTest& test, const PrivateAudioServer& server) : test_(test), server_(server) {}
    ServerLogsKept(const ServerLogsKept&) = delete;
    ServerLogsKept& operator=(const ServerLogsKept&) = delete;
    ~ServerLogsKept() {
      if (test_.HasFailure() && test_.game_) {
        test_.KeepFiles(server_.Folder(), [](const std::string& file) { return file.starts_with("server-"); });
      }
    }

   private:
    ProgramTest& test_;
    const PrivateAudioServer& server_;
  };

  template <typename Wanted>
  void KeepFiles(const fs::path& folder, Wanted wanted) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
      const std::string file = entry.path().filename().string();
      if (!wanted(file)) continue;
      fs::copy_file(entry.path(), game_->Artifact(file), fs::copy_options::overwrite_existing, ignored);
    }
  }

  // Starts the program, its sounds going where `audio` says.
  void StartProgram(std::map<std::string, std::string> audio) {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    game_ = std::make_unique<e2e::DesktopGame>(
        e2e::DesktopGame::Options{.name = "Sound" + name, .environment = std::move(audio)});
    ASSERT_EQ(game_->Error(), "");
    // The menus' items are reached by the keys as a ready game has them (開始 enabled).
    e2e::GameScreen screen(MAWARIN_RESOURCES_DIR);
    ASSERT_TRUE(WaitUntil(
        [&] {
          screen.Show(game_->X().Grab(game_->Content(game_->Game(), e2e::kGameContentHeight)));
          return screen.ButtonEnabled();
        },
        15s))
        << "the start button never became enabled";
  }

  void StartGame() {
    const harness::Box content = game_->Content(game_->Game(), e2e::kGameContentHeight);
    using e2e::GameScreen;
    game_->Click(content.x + GameScreen::kButtonLeft + GameScreen::kButtonWidth / 2,
                 content.y + GameScreen::kButtonTop + GameScreen::kButtonHeight / 2);
  }
  void PressKey() { game_->Key("space"); }

  // ゲーム → 効果音 → the item of that index, from the keyboard once the game menu is open. No
  // game may run (開始 is then the menu's first item that the keys reach); `current` is the
  // index now checked, which they pass over.
  void ChooseVolume(int index, int current) {
    ASSERT_FALSE(game_->OpenMenu(game_->Game(), e2e::kGameContentHeight, e2e::kGameMenu).empty());
    std::vector<std::string> keys = {"key", "--delay", "150", "Down", "Down", "Down", "Right"};
    for (int i = 0; i < index - (current < index ? 1 : 0); ++i) keys.push_back("Down");
    keys.push_back("Return");
    ASSERT_TRUE(game_->Tools().Xdotool(keys));
    ASSERT_TRUE(game_->MenusClosed());
  }

  // Quits through the menu's shortcut; what was wrong with how the program ended, or empty.
  std::string Quit() {
    game_->Key("ctrl+q");
    return game_->WaitForEnd(0);
  }

  std::vector<std::string> LogLines() const {
    std::ifstream in(game_->Artifact("program.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

  std::string SoundCode() const {
    std::ifstream in(game_->SettingsFile(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return bytes.size() > 2 ? bytes.substr(2, 1) : "";
  }

  // Starts a game and presses a key every quarter second (a press counts only while a mark is
  // shown) until the game's end sound is heard; `meanwhile` runs every two seconds. What the
  // recording holds from `first` on, once the end sound is over.
  std::vector<Found> PlayAGame(const Listener& listener, std::size_t first, const std::function<void()>& meanwhile) {
    StartGame();
    constexpr std::size_t kLookBack = 4 * SoundMatcher::kSampleRate;
    const auto end = std::chrono::steady_clock::now() + 180s;
    for (int presses = 1; std::chrono::steady_clock::now() < end; ++presses) {
      PressKey();
      std::this_thread::sleep_for(250ms);
      if (presses % 8 != 0) continue;
      meanwhile();
      const std::size_t length = listener.Length();
      const std::size_t from = std::max(first, length > kLookBack ? length - kLookBack : 0);
      if (!Named(SoundMatcher(GameSounds()).Find(listener.From(from)), "EndSnd.wav").empty()) break;
    }
    // The end sound, and the latch of the disc coming home after it.
    listener.WaitFor(listener.Length(), 2500.0);
    return SoundMatcher(GameSounds()).Find(listener.From(first));
  }

  const harness::TempFolder folder_{"mawarin-sound-program"};
  std::unique_ptr<e2e::DesktopGame> game_;
};

TEST_F(ProgramTest, AGameAndTheVolumeSamplesAreHeardWholeOnOneStream) {
  PrivateAudioServer server(folder_.Path());
  const ServerLogsKept logs_kept(*this, server);
  ASSERT_TRUE(server.Ok()) << server.Error();
  Listener listener(server, folder_.Path() / "monitor.raw");
  ASSERT_TRUE(listener.Ok());
  std::map<std::string, std::string> audio = server.Environment();
  audio["PULSE_LATENCY_MSEC"] = kLongServerBuffer;
  StartProgram(audio);
  ASSERT_TRUE(WaitUntil([&] { return server.SinkInputCount() == 1; }, 30s)) << "the program opened no stream";

  // The volume sample at the sixth step, then at the first.
  std::array<Found, 2> samples;
  const std::array<std::array<int, 2>, 2> choices = {{{6, 0}, {0, 6}}};
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const std::size_t first = listener.Length();
    ChooseVolume(choices[i][0], choices[i][1]);
    std::vector<Found> heard;
    EXPECT_TRUE(WaitUntil(
        [&] {
          heard = Named(SoundMatcher(GameSounds()).Find(listener.From(first)), "SoundVolSnd.wav");
          return !heard.empty() && listener.Length() > first + heard[0].start + 10'000;
        },
        20s))
        << "no sample after choosing volume " << choices[i][0];
    if (heard.empty()) return;
    samples[i] = heard[0];
  }
  EXPECT_NEAR(samples[0].gain / samples[1].gain, 0.12, 0.005);

  std::vector<int> streams;
  const std::size_t first = listener.Length();
  const double game_start = listener.TimeOf(first);
  const std::vector<Found> found = PlayAGame(listener, first, [&] { streams.push_back(server.SinkInputCount()); });
  // Broken sounds are excused only where the server's log shows its buffer ran dry.
  auto excused = [&](const Found& f) {
    const double at = game_start + f.StartMs() * 1000.0;
    return server.UnderrunBetween(at - 500'000.0, at + f.length_ms * 1000.0 + 500'000.0);
  };
  EXPECT_EQ(Named(found, "StopSnd.wav").size(), 10U) << Describe(found);
  EXPECT_EQ(Named(found, "EndSnd.wav").size(), 1U) << Describe(found);
  EXPECT_GE(Named(found, "LockSnd.wav").size(), 1U) << Describe(found);
  for (const Found& f : found) {
    if (excused(f)) continue;
    EXPECT_NE(f.name, "?") << "sound that matches no file at " << f.StartMs() << " ms; " << Describe(found);
    EXPECT_TRUE(f.Whole()) << Describe({f});
    EXPECT_NEAR(f.gain, GainOf(100), 0.005) << Describe({f});
  }
  EXPECT_EQ(streams, std::vector<int>(streams.size(), 1)) << "the sacrifice sound opened streams";
  // Guards that sounds that overlap at full volume (the end and the latch) never clip.
  const SoundMatcher::Samples game_recording = listener.From(first);
  const int peak = Peak(game_recording);
  const auto full_scale = std::count_if(game_recording.begin(), game_recording.end(),
                                        [](std::int16_t s) { return s >= 32767 || s <= -32767; });
  std::printf("peak of the recorded game: %d of 32767 (%.1f dBFS), %zd samples at full scale\n", peak,
              20.0 * std::log10(peak / 32767.0), static_cast<std::ptrdiff_t>(full_scale));
  EXPECT_LT(peak, 32767) << "the mix reached full scale";

  EXPECT_EQ(Quit(), "");
  EXPECT_EQ(SoundCode(), "A");
  for (const std::string& line : LogLines()) ADD_FAILURE() << "the program said: " << line;
}

TEST_F(ProgramTest, WithoutAnAudioServerTheGamePlaysSilentAndSaysSoOnce) {
  fs::create_directories(folder_.Path() / "runtime");
  fs::permissions(folder_.Path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  std::ofstream(folder_.Path() / "client.conf") << "autospawn = no\n";
  StartProgram({{"XDG_RUNTIME_DIR", (folder_.Path() / "runtime").string()},
                {"PULSE_SERVER", "unix:" + (folder_.Path() / "no-server").string()},
                {"PULSE_CLIENTCONFIG", (folder_.Path() / "client.conf").string()}});
  // Each choice plays the volume sample into nothing.
  ChooseVolume(3, 0);
  ChooseVolume(9, 3);
  ChooseVolume(5, 9);
  StartGame();
  for (int i = 0; i < 20; ++i) {
    PressKey();
    std::this_thread::sleep_for(250ms);
  }
  EXPECT_EQ(Quit(), "");
  EXPECT_EQ(SoundCode(), "F") << "the volume choices were lost";
  const std::vector<std::string> lines = LogLines();
  EXPECT_LE(lines.size(), 1U);
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("mawarin: no sound output", 0), 0U) << line;
}

TEST_F(ProgramTest, TheAudioServerGoingAwayAndComingBackStopsNeitherTheGameNorItsSound) {
  PrivateAudioServer server(folder_.Path());
  const ServerLogsKept logs_kept(*this, server);
  ASSERT_TRUE(server.Ok()) << server.Error();
  std::map<std::string, std::string> audio = server.Environment();
  audio["PULSE_LATENCY_MSEC"] = kLongServerBuffer;
  StartProgram(audio);
  ASSERT_TRUE(WaitUntil([&] { return server.SinkInputCount() == 1; }, 30s)) << "the program opened no stream";
  StartGame();
  for (int i = 0; i < 8; ++i) {
    PressKey();
    std::this_thread::sleep_for(250ms);
  }

  server.Kill();
  for (int i = 0; i < 12; ++i) {
    PressKey();
    std::this_thread::sleep_for(250ms);
  }
  ASSERT_TRUE(game_->Program().Running()) << "the program ended with the server";

  ASSERT_TRUE(server.Restart()) << server.Error();
  Listener listener(server, folder_.Path() / "monitor.raw");
  ASSERT_TRUE(listener.Ok());
  EXPECT_TRUE(WaitUntil([&] { return server.SinkInputCount() == 1; }, 30s)) << "the program did not come back";
  // Play on (starting a new game when one ends) until a stop is heard whole.
  bool heard = false;
  const auto end = std::chrono::steady_clock::now() + 120s;
  for (int presses = 1; !heard && std::chrono::steady_clock::now() < end; ++presses) {
    PressKey();
    std::this_thread::sleep_for(250ms);
    if (presses % 8 != 0) continue;
    StartGame();
    for (const Found& f : Named(SoundMatcher(GameSounds()).Find(listener.From(0)), "StopSnd.wav")) heard |= f.Whole();
  }
  EXPECT_TRUE(heard) << "no stop was heard after the server came back";

  EXPECT_EQ(Quit(), "");
  const std::vector<std::string> lines = LogLines();
  EXPECT_LE(lines.size(), 1U);
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("mawarin: the sound output went away", 0), 0U) << line;
}

}  // namespace
}  // namespace mawarin
