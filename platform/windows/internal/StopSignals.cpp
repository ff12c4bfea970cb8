#include "platform/windows/internal/StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>

#include "platform/windows/Application.h"
#include "platform/windows/MenuCommands.h"

namespace mawarin {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGHUP, SIGINT};
// How long a stop signal gives the program to quit. A main thread held up inside a library call
// never reads the pipe; the program must still end, as it would have without the handler.
constexpr unsigned kQuitDeadlineSeconds = 10;
constexpr char kDeadlineMessage[] = "mawarin: not ended within 10 s of the stop signal; ending now\n";

// Where the handler writes; -1 while no object watches.
volatile sig_atomic_t g_write_end = -1;
volatile sig_atomic_t g_deadline_set = 0;
std::array<struct sigaction, kStopSignals.size()> g_former{};
struct sigaction g_former_alarm {};

void OnDeadline(int) {
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kDeadlineMessage, sizeof kDeadlineMessage - 1);
  ::_exit(1);
}

void OnStopSignal(int) {
  const int saved = errno;
  if (g_deadline_set == 0) {
    g_deadline_set = 1;
    ::alarm(kQuitDeadlineSeconds);
  }
  // Non-blocking: a pipe already full has said enough.
  [[maybe_unused]] const ssize_t written = ::write(g_write_end, "!", 1);
  errno = saved;
}

}  // namespace

StopSignals::StopSignals() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  read_end_ = UniqueFd(ends[0]);
  write_end_ = UniqueFd(ends[1]);
  notifier_ = std::make_unique<QSocketNotifier>(read_end_.Get(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Arrived(); });
  g_write_end = write_end_.Get();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Restarted, so that no system call of the program or its libraries fails with EINTR for it.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) ::sigaction(kStopSignals[i], &action, &g_former[i]);
  struct sigaction deadline {};
  deadline.sa_handler = OnDeadline;
  sigemptyset(&deadline.sa_mask);
  ::sigaction(SIGALRM, &deadline, &g_former_alarm);
}

StopSignals::~StopSignals() {
  if (!notifier_) return;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) ::sigaction(kStopSignals[i], &g_former[i], nullptr);
  CancelDeadline();
  ::sigaction(SIGALRM, &g_former_alarm, nullptr);
  g_write_end = -1;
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
  if (!quitting_) CancelDeadline();
}

void StopSignals::CancelDeadline() {
  ::alarm(0);
  g_deadline_set = 0;
}

}  // namespace mawarin
