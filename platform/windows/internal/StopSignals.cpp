#include "platform/windows/internal/StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>

#include "platform/windows/Application.h"
#include "platform/windows/MenuCommands.h"
#include "platform/windows/internal/QuitDeadline.h"

namespace mawarin {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGHUP, SIGINT};

// Where the handler writes; -1 while no event loop listens.
std::atomic<int> g_write_end{-1};
bool g_installed = false;
std::array<struct sigaction, kStopSignals.size()> g_former{};

void OnStopSignal(int) {
  const int saved = errno;
  QuitDeadline::StartFromSignal();
  // Non-blocking: a pipe already full has said enough.
  [[maybe_unused]] const ssize_t written = ::write(g_write_end, "!", 1);
  errno = saved;
}

// For the rest of the process: a signal that comes once the loop has ended, while the program
// tears down, would otherwise end it by the default action, with another status than the quit's.
void InstallHandler() {
  if (g_installed) return;
  g_installed = true;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  // One at a time: the handler's countdown and pipe need no second entry.
  sigemptyset(&action.sa_mask);
  for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  // Restarted, so that no system call of the program or its libraries fails with EINTR for it.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) ::sigaction(kStopSignals[i], &action, &g_former[i]);
}

}  // namespace

StopSignals::StopSignals() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  read_end_ = UniqueFd(ends[0]);
  write_end_ = UniqueFd(ends[1]);
  notifier_ = std::make_unique<QSocketNotifier>(read_end_.Get(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Arrived(); });
  QuitDeadline::Prepare();
  g_write_end = write_end_.Get();
  InstallHandler();
}

StopSignals::~StopSignals() {
  if (notifier_) g_write_end = -1;
}

void StopSignals::StandDown() {
  if (g_installed) {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) ::sigaction(kStopSignals[i], &g_former[i], nullptr);
    g_installed = false;
  }
  QuitDeadline::Cancel();
}

void StopSignals::Arrived() {
  char bytes[64];
  while (::read(read_end_.Get(), bytes, sizeof bytes) > 0) {
  }
  if (quitting_) return;
  quitting_ = true;
  QuitApplication();
  // A window that declined to close keeps the application open; a later signal asks again.
  const Ref<Application> app = TheApplication();
  quitting_ = !app || app->HasClosed();
  if (!quitting_) QuitDeadline::Cancel();
}

}  // namespace mawarin
