// Measures the views' part of one game tick during a running game: the disc's step and the
// sequencer's step, each with its drawing into its off-screen picture. The screen update and
// the sound queue's flush, which the main window adds to the tick, are not included.
//
//   game_tick_bench [--benchmark_repetitions=10]

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/Appl.h"
#include "game/GameField.h"
#include "game/GamePanelL.h"
#include "game/GamePanelR.h"
#include "game/Resources.h"
#include "kit/SoundPlayer.h"
#include "platform/windows/Runtime.h"
#include "platform/files/FilesSeams.h"
#include "platform/windows/Window.h"

namespace mawarin {
namespace {

// Takes the tick's sounds without queueing them, since nothing flushes the queue here.
class CountingSoundPlayer : public SoundPlayer {
 public:
  void PushQueue(const Ref<Sound>&, std::int32_t) override { ++queued; }
  std::int64_t queued = 0;
};

// The application object without its own opening, which would read the user's settings and
// bring a sound player of its own.
class QuietAppl : public Appl {
 protected:
  void Event_Open() override {}
  void Event_Close() override {}
};

// The three views in a window, wired as the main window wires them, with a player who stops
// the disc 20 steps after each mark and starts a new game whenever the sequencer is ready.
class RunningGame {
 public:
  RunningGame() {
    Ref<Appl> app = New<QuietAppl>();
    app->ItsSoundPlayer = player_;
    RegisterApplication(app);
    field_->SetBounds(80, 0, 192, 192);
    panel_r_->SetBounds(272, 0, 80, 152);
    panel_l_->SetBounds(0, 0, 80, 192);
    auto create = [](OffscreenCanvas& sender) { sender.CreateOffscreen(8, true); };
    field_->Created.Bind(create);
    panel_r_->Created.Bind(create);
    panel_l_->Created.Bind(create);
    field_->WheelStarted.Bind([this](GameField&) { panel_l_->StartLine(); });
    field_->WheelStopped.Bind([this](GameField& sender) {
      panel_l_->DisplayLine(sender.RefTargetCount(), sender.RefTargetError());
      panel_r_->WheelStopped(sender.RefTargetCount(), sender.RefTargetError());
    });
    panel_r_->GameStarted.Bind([this](GamePanelR&) {
      ++games_;
      panel_l_->DisplayReset();
    });
    panel_r_->WheelStart.Bind([this](GamePanelR&) { field_->WheelStart(); });
    panel_r_->WheelSet.Bind([this](GamePanelR&) {
      field_->SetTarget();
      steps_to_stop_ = 20;
    });
    panel_r_->WheelReset.Bind([this](GamePanelR&) { field_->WheelReset(); });
    window_->AddControl(field_, "TheGameField");
    window_->AddControl(panel_r_, "TheGamePanelR");
    window_->AddControl(panel_l_, "TheGamePanelL");
    window_->Show();
    panel_r_->SetRecord(0);
  }
  ~RunningGame() {
    window_->Close();
    RegisterApplication({});
  }
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  // What the player does between two ticks.
  void Play() {
    if (panel_r_->IsGameReady()) panel_r_->GameStart();
    if (steps_to_stop_ > 0 && --steps_to_stop_ == 0) field_->MouseClick();
  }

  void Step() {
    field_->GameStep();
    panel_r_->GameStep();
  }

  std::int64_t Games() const { return games_; }
  std::int64_t Sounds() const { return player_->queued; }

  void UntilTheFirstStopIsUnderWay() {
    while (!field_->IsWheelActive()) {
      Play();
      Step();
    }
  }

 private:
  Ref<CountingSoundPlayer> player_ = New<CountingSoundPlayer>();
  Ref<Window> window_ = New<Window>(352, 192, "bench");
  Ref<GameField> field_ = New<GameField>();
  Ref<GamePanelR> panel_r_ = New<GamePanelR>();
  Ref<GamePanelL> panel_l_ = New<GamePanelL>();
  std::int32_t steps_to_stop_ = 0;
  std::int64_t games_ = 0;
};

void BM_GameTick(benchmark::State& state) {
  RunningGame game;
  game.UntilTheFirstStopIsUnderWay();
  for (auto _ : state) {
    game.Play();
    game.Step();
  }
  state.counters["games"] = static_cast<double>(game.Games());
  state.counters["sounds"] = static_cast<double>(game.Sounds());
}
BENCHMARK(BM_GameTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mawarin

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mawarin::StartRuntime(argc, argv);
  mawarin::seams::SetResourcesFolder(MAWARIN_RESOURCES_DIR);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mawarin::ReleaseSoundsAndCursors();
  mawarin::StopRuntime();
  return 0;
}
