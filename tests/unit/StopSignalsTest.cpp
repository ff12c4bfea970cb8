#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/windows/Application.h"
#include "platform/windows/Runtime.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"

namespace mawarin {
namespace {

// An application whose close stands for the save, and may meet more signals on the way.
class SavingApplication : public Application {
 public:
  bool raise_more = false;
  int saves = 0;
  std::function<void()> on_close;

 protected:
  void Event_Close() override {
    if (raise_more) {
      for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::raise(signal);
    }
    if (on_close) on_close();
    ++saves;
  }
};

class StopSignals : public testing::Test {
 protected:
  StopSignals() { Open(); }
  ~StopSignals() override {
    while (const Ref<Window> front = WindowAt(0)) front->Close();
    RegisterApplication(Ref<Application>());
  }

  // A fresh application with one window open.
  void Open() {
    app_ = New<SavingApplication>();
    RegisterApplication(app_);
    window_ = New<Window>(60, 40, "game");
    window_->Show();
  }

  Ref<SavingApplication> app_;
  Ref<Window> window_;
};

// Logging out (SIGTERM), closing the terminal (SIGHUP) and Ctrl+C there (SIGINT) each quit as the
// Quit item does, keeping the settings of the session.
TEST_F(StopSignals, EachQuitsAsTheQuitItemDoes) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(::strsignal(signal));
    if (app_->HasClosed()) Open();
    seams::AtNextLoopTurn([signal] { ::raise(signal); });
    EXPECT_EQ(RunEventLoop(), 0);
    EXPECT_TRUE(app_->HasClosed());
    EXPECT_EQ(app_->saves, 1);
    EXPECT_FALSE(window_->IsOpen()) << "the windows closed first";
  }
}

TEST_F(StopSignals, MoreSignalsWhileTheQuitSavesDoNotCutItShort) {
  app_->raise_more = true;
  seams::AtNextLoopTurn([] { ::raise(SIGTERM); });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_EQ(app_->saves, 1) << "saved once, to the end";
}

// A window that declines to close until it is allowed to.
class StubbornWindow : public Window {
 public:
  using Window::Window;
  bool may_close = false;
  std::function<void()> on_declined;

 protected:
  bool Event_CancelClose(bool) override {
    if (!may_close && on_declined) seams::AtNextLoopTurn(on_declined);
    return !may_close;
  }
};

// A window that asks before it closes, letting the event loop turn meanwhile; another stop
// signal comes while it asks.
class AskingWindow : public Window {
 public:
  using Window::Window;
  int asked = 0;

 protected:
  bool Event_CancelClose(bool) override {
    if (++asked == 1) {
      ::raise(SIGINT);
      ProcessPendingEvents();
    }
    return false;
  }
};

// Until the thread waits in read(2): the number of the call it is in, as the system shows it.
void WaitUntilBlockedInRead(pid_t thread) {
  const std::string file = "/proc/self/task/" + std::to_string(thread) + "/syscall";
  const std::string in_read = std::to_string(SYS_read) + " ";
  for (;;) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    if (line.rfind(in_read, 0) == 0) return;
    std::this_thread::yield();
  }
}

// Until the signal sent to the thread is no longer pending: it has been taken for handling, and
// the call it interrupted has either ended or been restarted.
void WaitUntilTaken(pid_t thread, int signal) {
  const std::string file = "/proc/self/task/" + std::to_string(thread) + "/status";
  for (;;) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("SigPnd:", 0) != 0) continue;
      const unsigned long long pending = std::stoull(line.substr(7), nullptr, 16);
      if ((pending & (1ull << (signal - 1))) == 0) return;
    }
    std::this_thread::yield();
  }
}

// The deadline is what still ends a program whose main thread never gets back to the loop, nor
// out of its teardown: it runs from the first signal to the end of the process. A quit that a
// window declines must not leave it running.
TEST_F(StopSignals, TheFirstStartsADeadlineThatRunsToTheEndOfTheProcess) {
  bool running_in_the_loop = false;
  seams::AtNextLoopTurn([&] {
    EXPECT_FALSE(seams::QuitDeadlineRunning());
    ::raise(SIGTERM);
    running_in_the_loop = seams::QuitDeadlineRunning();
  });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_TRUE(running_in_the_loop);
  EXPECT_TRUE(seams::QuitDeadlineRunning()) << "still running after the loop, through the teardown";
}

TEST_F(StopSignals, AQuitAWindowDeclinesClearsTheDeadlineAndALaterSignalAsksAgain) {
  const auto stubborn = New<StubbornWindow>(60, 40, "stubborn");
  stubborn->Show();
  bool running_after_declining = true;
  stubborn->on_declined = [&] {
    running_after_declining = seams::QuitDeadlineRunning();
    stubborn->may_close = true;
    ::raise(SIGHUP);
  };
  seams::AtNextLoopTurn([] { ::raise(SIGTERM); });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_FALSE(running_after_declining);
  EXPECT_TRUE(seams::QuitDeadlineRunning()) << "the second signal started it again";
  EXPECT_TRUE(app_->HasClosed());
  EXPECT_EQ(app_->saves, 1);
}

// A save that never returns (a home folder that stopped answering): the deadline ends the
// program all the same, with its one line and status 1.
TEST_F(StopSignals, AtTheDeadlineTheProgramEndsWithOneLine) {
  EXPECT_EXIT(
      {
        int never[2];
        if (::pipe(never) != 0) std::abort();
        app_->on_close = [&never] {
          char byte;
          while (::read(never[0], &byte, 1) != 0) {
          }
        };
        seams::SetQuitDeadline(std::chrono::milliseconds(0));
        seams::AtNextLoopTurn([] { ::raise(SIGTERM); });
        RunEventLoop();
      },
      testing::ExitedWithCode(1), "^mawarin: not ended within 10 s of the stop signal; ending now\n$");
}

// Later ones, also those that come once the loop has ended (while the program tears down), are
// ignored: they neither end the program by their default action nor start a second quit.
TEST_F(StopSignals, AfterTheFirstTheyAreIgnoredToTheEndOfTheProcess) {
  seams::AtNextLoopTurn([] { ::raise(SIGINT); });
  EXPECT_EQ(RunEventLoop(), 0);
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction after {};
    ::sigaction(signal, nullptr, &after);
    EXPECT_NE(after.sa_handler, SIG_DFL) << ::strsignal(signal);
    ::raise(signal);
  }
  EXPECT_EQ(app_->saves, 1);
}

// Before the event loop first runs there is nothing of the session to save: they end the
// program at once, as they would without it.
TEST(StopSignalsBeforeTheLoop, EndTheProgramByTheirDefaultAction) {
  EXPECT_EXIT(::raise(SIGTERM), testing::KilledBySignal(SIGTERM), "");
}

// A second signal while a window's close lets the event loop turn (a question box would) starts
// no second quit inside the first.
TEST_F(StopSignals, ASignalWhileAWindowsCloseLetsTheLoopTurnStartsNoSecondQuit) {
  const auto asking = New<AskingWindow>(60, 40, "asking");
  asking->Show();
  seams::AtNextLoopTurn([] { ::raise(SIGTERM); });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_EQ(asking->asked, 1);
  EXPECT_EQ(app_->saves, 1);
  EXPECT_FALSE(asking->IsOpen());
}

// The handler is restarted: a signal that comes while the program waits in a system call (a
// read here; a lock, a network folder) never makes that call fail with EINTR.
TEST_F(StopSignals, ASystemCallTheyInterruptGoesOn) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
  ssize_t got = 0;
  int error = 0;
  seams::AtNextLoopTurn([&] {
    const pid_t main_thread = static_cast<pid_t>(::syscall(SYS_gettid));
    std::thread sender([&] {
      WaitUntilBlockedInRead(main_thread);
      ::syscall(SYS_tgkill, ::getpid(), main_thread, SIGTERM);
      WaitUntilTaken(main_thread, SIGTERM);
      // Only once the signal has been handled: a byte there earlier would end the read by itself.
      [[maybe_unused]] const ssize_t written = ::write(pipe_ends[1], "x", 1);
    });
    char byte;
    got = ::read(pipe_ends[0], &byte, 1);
    error = got < 0 ? errno : 0;
    sender.join();
  });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_EQ(got, 1) << std::strerror(error);
  EXPECT_EQ(app_->saves, 1) << "and the signal quit as always";
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

}  // namespace
}  // namespace mawarin
