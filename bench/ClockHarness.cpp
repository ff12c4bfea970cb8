// Runs the game clock at Setup(8, 32) for a given number of seconds in timer mode, then in
// thread mode, and prints one line of figures per mode.
//
//   clock_harness [seconds] [--stall MS]
//
// With --stall, one action a second into the run takes MS milliseconds (as a stalled machine or
// a long handler would); the line then also gives the lateness of the actions after it.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "kit/PeriodicTimer.h"
#include "platform/clock/Microseconds.h"
#include "platform/windows/Runtime.h"
#include "platform/clock/Thread.h"
#include "platform/clock/Timer.h"

namespace mawarin {
namespace {

class HarnessClock : public PeriodicTimer {
 public:
  // The schedule point of the action being raised: the last one plus one interval.
  double SchedulePoint() const { return LastTime + ItsInterval * 1000.0; }
};

double CpuMicroseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto us = [](const timeval& t) { return t.tv_sec * 1e6 + static_cast<double>(t.tv_usec); };
  return us(usage.ru_utime) + us(usage.ru_stime);
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

void RunMode(bool thread_mode, double seconds, int stall_ms) {
  auto clock = New<HarnessClock>();
  std::vector<double> lateness;
  std::vector<double> after_stall;
  std::vector<double> starts;
  bool stalled = false;
  clock->PeriodicAction.Bind([&](PeriodicTimer&, std::int32_t) {
    const double now = Microseconds();
    (stalled ? after_stall : lateness).push_back(now - clock->SchedulePoint());
    starts.push_back(now);
    if (stall_ms > 0 && !stalled && now - starts.front() >= 1e6) {
      stalled = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(stall_ms));
    }
  });
  clock->Setup(8, 32);
  clock->SetThreadMode(thread_mode);

  const double wall_start = Microseconds();
  const double cpu_start = CpuMicroseconds();
  auto stop = New<Timer>();
  stop->Action.Bind([](Timer&) { QuitEventLoop(); });
  stop->SetPeriod(static_cast<int>(seconds * 1000.0));
  stop->SetMode(Timer::kModeSingle);
  clock->TimerStart(0);
  RunEventLoop();
  clock->TimerStop();
  const double wall = Microseconds() - wall_start;
  const double cpu = CpuMicroseconds() - cpu_start;
  clock->Close();
  EndAllThreads();

  const double interval_mean =
      starts.size() > 1 ? (starts.back() - starts.front()) / static_cast<double>(starts.size() - 1) / 1000.0 : 0.0;
  std::printf(
      "mode=%s actions=%zu lateness_us_median=%.0f lateness_us_p90=%.0f lateness_us_p99=%.0f "
      "lateness_us_max=%.0f interval_ms_mean=%.3f cpu_percent=%.2f",
      thread_mode ? "thread" : "timer", lateness.size() + after_stall.size(), Percentile(lateness, 0.5),
      Percentile(lateness, 0.9), Percentile(lateness, 0.99), Percentile(lateness, 1.0), interval_mean,
      100.0 * cpu / wall);
  if (stall_ms > 0) {
    // The first action after the stall is the one that ends it, late by the stall itself.
    if (!after_stall.empty()) after_stall.erase(after_stall.begin());
    std::printf(" stall_ms=%d after_stall_lateness_us_median=%.0f after_stall_lateness_us_p90=%.0f", stall_ms,
                Percentile(after_stall, 0.5), Percentile(after_stall, 0.9));
  }
  std::printf("\n");
  std::fprintf(stderr, "  (%s: %.3f s elapsed, %.1f intervals of 32 ms)\n", thread_mode ? "thread" : "timer",
               wall / 1e6, wall / 32000.0);
  std::fflush(stdout);
}

}  // namespace
}  // namespace mawarin

int main(int argc, char** argv) {
  double seconds = 20.0;
  int stall_ms = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--stall" && i + 1 < argc) {
      stall_ms = std::atoi(argv[++i]);
    } else {
      seconds = std::atof(argv[i]);
    }
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mawarin::StartRuntime(argc, argv);
  mawarin::RunMode(false, seconds, stall_ms);
  mawarin::RunMode(true, seconds, stall_ms);
  mawarin::StopRuntime();
  return 0;
}
