#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <functional>
#include <string>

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

 protected:
  void Event_Close() override {
    if (raise_more) {
      for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::raise(signal);
    }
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

// The deadline is what still ends a program whose main thread never gets back to the loop; a quit
// that finishes or is declined must not leave it running.
TEST_F(StopSignals, TheFirstSetsADeadlineThatAFinishedQuitClears) {
  unsigned set = 0;
  seams::AtNextLoopTurn([&set] {
    ::raise(SIGTERM);
    set = ::alarm(0);
    ::alarm(set);
  });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_EQ(set, 10u);
  EXPECT_EQ(::alarm(0), 0u) << "no deadline left running after the quit";
}

TEST_F(StopSignals, AQuitAWindowDeclinesClearsTheDeadlineAndALaterSignalAsksAgain) {
  const auto stubborn = New<StubbornWindow>(60, 40, "stubborn");
  stubborn->Show();
  unsigned left_after_declining = 99;
  stubborn->on_declined = [&] {
    left_after_declining = ::alarm(0);
    stubborn->may_close = true;
    ::raise(SIGHUP);
  };
  seams::AtNextLoopTurn([] { ::raise(SIGTERM); });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_EQ(left_after_declining, 0u);
  EXPECT_TRUE(app_->HasClosed());
  EXPECT_EQ(app_->saves, 1);
}

TEST_F(StopSignals, AtTheDeadlineTheProgramEndsWithOneLine) {
  EXPECT_EXIT(
      {
        seams::AtNextLoopTurn([] { ::raise(SIGALRM); });
        RunEventLoop();
      },
      testing::ExitedWithCode(1), "^mawarin: not ended within 10 s of the stop signal; ending now\n$");
}

TEST_F(StopSignals, OutsideTheEventLoopTheyAreHandledAsBefore) {
  struct sigaction before {};
  ::sigaction(SIGTERM, nullptr, &before);
  seams::AtNextLoopTurn([] {
    struct sigaction during {};
    ::sigaction(SIGTERM, nullptr, &during);
    EXPECT_NE(during.sa_handler, SIG_DFL);
    ::raise(SIGINT);
  });
  RunEventLoop();
  struct sigaction after {};
  ::sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace mawarin
