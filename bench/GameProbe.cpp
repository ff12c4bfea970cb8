// Starts the whole program offscreen and plays games through the input seams for a given number
// of seconds, once with the clock in timer mode and once in thread mode, printing one line of
// figures per mode:
//
//   probe mode=timer ticks=N lateness_us_median=X lateness_us_p90=X tick_work_us_median=X
//         tick_work_us_p99=X cpu_percent=X rss_mib_peak=X startup_ms=X
//
// tick work is one whole game tick (both steps, the screen update, the sound flush); lateness is
// each tick's start after its point on the clock's schedule; start-up is from the start of a
// fresh process to its first painted frame. The sounds play into a private audio server (when
// PulseAudio is installed), so the sound path is the one a player's desktop has.
//
//   game_probe [seconds-per-mode]

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/Appl.h"
#include "game/GamePanelR.h"
#include "game/MainWindow.h"
#include "game/Startup.h"
#include "harness/ChildProcess.h"
#include "harness/PrivateAudioServer.h"
#include "harness/TempFolder.h"
#include "kit/PeriodicTimer.h"
#include "platform/clock/Microseconds.h"
#include "platform/windows/Runtime.h"
#include "platform/files/FilesSeams.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/clock/Timer.h"
#include "platform/windows/Window.h"

namespace mawarin {
namespace {

constexpr double kTickUs = 32'000.0;

double CpuMicroseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto us = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
  return us(usage.ru_utime) + us(usage.ru_stime);
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double CurrentRssMiB() {
  long pages = 0;
  long resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

Ref<MainWindow> TheMainWindow() {
  for (int i = 0; i < WindowCount(); ++i) {
    if (Ref<MainWindow> window = RefCast<MainWindow>(WindowAt(i))) return window;
  }
  return {};
}

// Plays for the given time with the clock in the given mode; the player presses a key every
// third tick (a press counts only once the mark is shown) and starts a new game when it can.
void PlayMode(bool thread_mode, double seconds, double startup_ms) {
  const Ref<MainWindow> window = TheMainWindow();
  const Ref<PeriodicTimer> clock = window->GameHeltz();

  // The schedule's origin is taken when the clock starts: switching the mode restarts it.
  double schedule_origin = 0.0;
  long due_intervals = 0;
  clock->PeriodicStart.Bind([&](PeriodicTimer&) {
    schedule_origin = Microseconds();
    due_intervals = 1;  // the restart swallows the first due interval
  });
  if (clock->RefThreadMode() == thread_mode) window->GameMenuThread_Action();  // switch away...
  window->GameMenuThread_Action();                                             // ...and back

  std::vector<double> lateness;
  std::vector<double> work;
  std::vector<double> rss_by_minute;  // resident size after each minute of play
  long tick = 0;
  clock->PeriodicAction.Bind([&](PeriodicTimer& sender, std::int32_t load) {
    const double start = Microseconds();
    ++due_intervals;
    lateness.push_back(start - (schedule_origin + static_cast<double>(due_intervals) * kTickUs));
    window->GameHeltz_PeriodicAction(sender, load);
    work.push_back(Microseconds() - start);
    ++tick;
    if (tick % 1875 == 0) rss_by_minute.push_back(CurrentRssMiB());  // 1875 ticks of 32 ms
    if (window->TheGamePanelR()->IsGameReady()) {
      seams::SendMouseDown(*window, 312, 172);
      seams::SendMouseUp(*window, 312, 172);
    } else if (tick % 3 == 0) {
      seams::SendKey(*window, "a");
    }
  });

  auto stop = New<Timer>();
  stop->Action.Bind([](Timer&) { QuitEventLoop(); });
  stop->SetPeriod(static_cast<int>(seconds * 1000.0));
  const double rss_start = CurrentRssMiB();
  const double cpu_start = CpuMicroseconds();
  const double wall_start = Microseconds();
  stop->SetMode(Timer::kModeSingle);
  RunEventLoop();
  const double cpu = CpuMicroseconds() - cpu_start;
  const double wall = Microseconds() - wall_start;
  clock->PeriodicAction.Bind([w = window.Get()](PeriodicTimer& s, std::int32_t load) { w->GameHeltz_PeriodicAction(s, load); });
  clock->PeriodicStart.Unbind();

  std::printf(
      "probe mode=%s ticks=%zu lateness_us_median=%.0f lateness_us_p90=%.0f tick_work_us_median=%.0f "
      "tick_work_us_p99=%.0f cpu_percent=%.2f rss_mib_peak=%.1f startup_ms=%.1f\n",
      thread_mode ? "thread" : "timer", work.size(), Percentile(lateness, 0.5), Percentile(lateness, 0.9),
      Percentile(work, 0.5), Percentile(work, 0.99), 100.0 * cpu / wall, PeakRssMiB(), startup_ms);
  std::fprintf(stderr, "  (%s: %.1f s, resident %.1f MiB at the start of play, %.1f MiB at the end",
               thread_mode ? "thread" : "timer", wall / 1e6, rss_start, CurrentRssMiB());
  if (rss_by_minute.size() >= 2) {
    // The first minute warms the caches up; growth is counted from its end.
    std::fprintf(stderr, "; %.2f MiB growth from minute 1 to minute %zu", rss_by_minute.back() - rss_by_minute.front(),
                 rss_by_minute.size());
  }
  std::fprintf(stderr, ")\n");
  std::fflush(stdout);
}

// A fresh process that starts the program, paints its first frame and reports when it did.
int StartupChild(int argc, char** argv) {
  StartRuntime(argc, argv);
  Startup();
  ProcessPendingEvents();
  std::printf("%.3f\n", Microseconds());
  std::fflush(stdout);
  Finalize();
  StopRuntime();
  return 0;
}

double MeasureStartupMs(const std::string& self, const std::filesystem::path& folder) {
  const std::filesystem::path report = folder / "startup.txt";
  const double spawned = Microseconds();
  harness::ChildProcess child({.arguments = {self, "--startup-child"}, .output = report});
  if (child.Pid() == 0) return -1.0;
  child.Wait();
  // Its one line of figures, among whatever it wrote on stderr.
  std::ifstream in(report);
  for (std::string line; std::getline(in, line);) {
    char* end = nullptr;
    const double painted = std::strtod(line.c_str(), &end);
    if (end != line.c_str() && *end == '\0') return (painted - spawned) / 1000.0;
  }
  return -1.0;
}

}  // namespace
}  // namespace mawarin

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The probe plays in a settings folder of its own, so the player's record stays as it is.
  const mawarin::harness::TempFolder home_folder("mawarin-probe");
  const std::filesystem::path home = home_folder.Path();
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);

  // The probe runs from the build tree, beside the built resources rather than inside the
  // application folder.
  mawarin::seams::SetResourcesFolder(MAWARIN_RESOURCES_DIR);
  if (argc > 1 && std::string(argv[1]) == "--startup-child") return mawarin::StartupChild(argc, argv);

  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  const mawarin::harness::PrivateAudioServer audio(home);
  if (audio.Ok()) {
    for (const auto& [name, value] : audio.Environment()) setenv(name.c_str(), value.c_str(), 1);
  }
  std::fprintf(stderr, "  (sounds: %s)\n", audio.Ok() ? "into a private audio server" : audio.Error().c_str());
  const double startup_ms = mawarin::MeasureStartupMs("/proc/self/exe", home);
  mawarin::StartRuntime(argc, argv);
  mawarin::Startup();
  mawarin::PlayMode(false, seconds, startup_ms);
  mawarin::PlayMode(true, seconds, startup_ms);
  mawarin::Finalize();
  mawarin::StopRuntime();
  return 0;
}
