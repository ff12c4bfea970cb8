#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <string>

#include "platform/windows/Application.h"
#include "platform/windows/Runtime.h"
#include "platform/TestSeams.h"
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

class StopSignals : public ::testing::Test {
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

// Regression: logging out (SIGTERM), closing the terminal (SIGHUP) or Ctrl+C there (SIGINT) ended
// the program at once, and the settings of the session were lost.
TEST_F(StopSignals, EachQuitsAsTheQuitItemDoes) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(::strsignal(signal));
    if (app_->HasClosed()) Open();
    testing::AtNextLoopTurn([signal] { ::raise(signal); });
    EXPECT_EQ(RunEventLoop(), 0);
    EXPECT_TRUE(app_->HasClosed());
    EXPECT_EQ(app_->saves, 1);
    EXPECT_FALSE(window_->IsOpen()) << "the windows closed first";
  }
}

TEST_F(StopSignals, MoreSignalsWhileTheQuitSavesDoNotCutItShort) {
  app_->raise_more = true;
  testing::AtNextLoopTurn([] { ::raise(SIGTERM); });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_EQ(app_->saves, 1) << "saved once, to the end";
}

TEST_F(StopSignals, OutsideTheEventLoopTheyAreHandledAsBefore) {
  struct sigaction before {};
  ::sigaction(SIGTERM, nullptr, &before);
  testing::AtNextLoopTurn([] {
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
