#include "platform/windows/internal/QuitDeadline.h"

#include <pthread.h>
#include <signal.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <thread>

namespace mawarin {

namespace {

constexpr char kMessage[] = "mawarin: not ended within 10 s of the stop signal; ending now\n";

// Read inside the signal handler: lock-free atomics only.
std::atomic<int> g_timer{-1};
std::atomic<pid_t> g_owner{0};  // the process whose watcher reads g_timer
std::atomic<bool> g_started{false};
std::atomic<long long> g_length_ns{std::chrono::nanoseconds(QuitDeadline::kLength).count()};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free && std::atomic<long long>::is_always_lock_free);

void SetTimer(int timer, long long ns) {
  itimerspec countdown{};
  countdown.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  countdown.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  ::timerfd_settime(timer, 0, &countdown, nullptr);
}

void Watch(int timer) {
  for (;;) {
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(timer, &expirations, sizeof expirations);
    if (n < 0 && errno != EINTR) return;  // no deadline can be kept; the program runs as without one
    // A countdown cancelled just as it ran out is no deadline.
    if (n == sizeof expirations && g_started) break;
  }
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  ::_exit(1);
}

}  // namespace

void QuitDeadline::Prepare() {
  if (g_owner == ::getpid()) return;
  // After a fork the timer is the parent's: counting down on it would end the parent.
  g_owner = 0;
  if (const int inherited = g_timer.exchange(-1); inherited >= 0) ::close(inherited);
  g_started = false;
  const int timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (timer < 0) {
    std::perror("mawarin: no deadline after a stop signal");
    return;
  }
  // The watcher takes no signals: they belong to the threads that handle them.
  sigset_t all, former;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &former);
  try {
    std::thread(Watch, timer).detach();
  } catch (const std::system_error& e) {
    pthread_sigmask(SIG_SETMASK, &former, nullptr);
    ::close(timer);
    std::fprintf(stderr, "mawarin: no deadline after a stop signal: %s\n", e.what());
    return;
  }
  pthread_sigmask(SIG_SETMASK, &former, nullptr);
  g_timer = timer;
  g_owner = ::getpid();
}

void QuitDeadline::StartFromSignal() {
  if (g_started || g_owner != ::getpid()) return;
  g_started = true;
  // A length of zero would disarm the timer: a nanosecond is as good as at once.
  const long long length = g_length_ns;
  SetTimer(g_timer, length > 0 ? length : 1);
}

void QuitDeadline::Cancel() {
  g_started = false;
  if (g_owner == ::getpid()) SetTimer(g_timer, 0);
}

bool QuitDeadline::Running() {
  itimerspec left{};
  if (g_owner != ::getpid() || ::timerfd_gettime(g_timer, &left) != 0) return false;
  return left.it_value.tv_sec != 0 || left.it_value.tv_nsec != 0;
}

void QuitDeadline::SetLength(std::chrono::milliseconds length) {
  g_length_ns = std::chrono::nanoseconds(length).count();
}

}  // namespace mawarin
