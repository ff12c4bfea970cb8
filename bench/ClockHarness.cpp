// Runs the game clock at Setup(8, 32) for a given number of seconds in timer mode, then in
// thread mode, and prints one line of figures per mode.
//
//   clock_harness [seconds]

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "kit/PeriodicTimer.h"
#include "platform/Microseconds.h"
#include "platform/Runtime.h"
#include "platform/Thread.h"
#include "platform/Timer.h"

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

void RunMode(bool thread_mode, double seconds) {
  auto clock = New<HarnessClock>();
  std::vector<double> lateness;
  std::vector<double> starts;
  clock->PeriodicAction.Bind([&](PeriodicTimer&, std::int32_t) {
    const double now = Microseconds();
    lateness.push_back(now - clock->SchedulePoint());
    starts.push_back(now);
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
      "lateness_us_max=%.0f interval_ms_mean=%.3f cpu_percent=%.2f\n",
      thread_mode ? "thread" : "timer", lateness.size(), Percentile(lateness, 0.5), Percentile(lateness, 0.9),
      Percentile(lateness, 0.99), Percentile(lateness, 1.0), interval_mean, 100.0 * cpu / wall);
  std::fprintf(stderr, "  (%s: %.3f s elapsed, %.1f intervals of 32 ms)\n", thread_mode ? "thread" : "timer",
               wall / 1e6, wall / 32000.0);
  std::fflush(stdout);
}

}  // namespace
}  // namespace mawarin

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mawarin::StartRuntime(argc, argv);
  mawarin::RunMode(false, seconds);
  mawarin::RunMode(true, seconds);
  mawarin::StopRuntime();
  return 0;
}
