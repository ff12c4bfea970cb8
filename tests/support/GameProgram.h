#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/Appl.h"
#include "game/GamePanelR.h"
#include "game/GameSettings.h"
#include "game/MainWindow.h"
#include "game/Resources.h"
#include "game/Startup.h"
#include "kit/ApplPreferences.h"
#include "kit/PeriodicTimer.h"
#include "kit/SoundPlayer.h"
#include "platform/windows/MenuCommands.h"
#include "platform/clock/ClockSeams.h"
#include "platform/files/FilesSeams.h"
#include "platform/sound/SoundSeams.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"
#include "tests/support/FakeInput.h"
#include "tests/support/LoadedResources.h"
#include "tests/support/ManualTime.h"
#include "tests/support/TempConfigHome.h"

namespace mawarin::test {

// The whole program in process: a fresh home folder, the built resources, a fake clock, timers
// and threads that move only tick by tick, recorded sounds and fake input. Start() runs the real
// start-up; Tick() lets one game tick pass; Close() closes the main window as its close box does.
class GameProgram {
 public:
  static constexpr double kStartUs = 10'000'000.0;
  static constexpr double kTickUs = 32'000.0;
  static constexpr int kRoundsPerTick = 64;

  // Over the built resources, or over another folder of them (the coded pictures, say).
  explicit GameProgram(const std::string& resources_folder = MAWARIN_RESOURCES_DIR) {
    seams::SetResourcesFolder(resources_folder);
    ForgetLoadedResources();
    seams::StartRecordingSounds();
    seams::SetAltKey(false);
  }
  ~GameProgram() {
    if (Ref<MainWindow> window = Window(); window && window->IsOpen()) window->Close();
    Finalize();
    ForgetLoadedResources();
    seams::StopRecordingSounds();
    seams::UseRealAltKey();
    seams::UseRealResourcesFolder();
  }
  GameProgram(const GameProgram&) = delete;
  GameProgram& operator=(const GameProgram&) = delete;

  // The Preferences folder and the settings file in it.
  std::filesystem::path PrefsFolder() const { return home_.Config(); }
  std::filesystem::path PrefsFile() const { return home_.Config() / game_settings::kFileName; }

  // Writes settings as the program itself stores them, before it starts.
  void StoreSettings(const std::string& data) {
    ApplPreferences prefs(game_settings::kFileName, game_settings::kCreator);
    prefs.SetData(data);
    prefs.SetSaveMode(1);
    prefs.Save();
  }

  void Start() {
    // One microsecond past the start, so that every tick of exactly 32 ms is due at its poll.
    time_.Set(kStartUs);
    Startup();
    time_.Set(kStartUs + 1);
  }

  // One game tick; the first three after the start are swallowed by the clock. In thread mode
  // the event loop gives the worker round after round: a tick that yields inside (the sound
  // queue, the digit counters) goes on at the worker's next turn, at the same moment.
  void Tick() {
    time_.Advance(kTickUs);
    if (Clock()->RefThreadMode()) {
      for (int round = 0; round < kRoundsPerTick; ++round) seams::RunThreadRound();
    } else {
      seams::FireActiveTimers();
    }
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }

  void Close() { seams::ClickCloseBox(*Window()); }
  void PressKey(const std::string& key = "a") { seams::SendKey(*Window(), key); }
  bool Choose(const char* item_name) { return SelectMenuItem(App()->MenuBar()->FindItem(item_name)); }
  bool IsEnabled(const char* item_name) {
    RunMenuEnablingPass();
    return App()->MenuBar()->FindItem(item_name)->Enabled();
  }

  // The open main window; empty once it has closed.
  Ref<MainWindow> Window() const {
    for (int i = 0; i < WindowCount(); ++i) {
      if (Ref<MainWindow> window = RefCast<MainWindow>(WindowAt(i))) return window;
    }
    return {};
  }
  Ref<PeriodicTimer> Clock() const { return Window()->GameHeltz(); }
  std::string Data() const { return App()->ItsPrefs->GetData(); }
  std::string FileBytes() const {
    std::ifstream in(PrefsFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ManualTime& Time() { return time_; }
  FakeInput& Input() { return input_; }

 private:
  TempConfigHome home_;
  ManualTime time_{kStartUs};
  FakeInput input_;
};

}  // namespace mawarin::test
