#include <gtest/gtest.h>

#include "platform/windows/Application.h"
#include "platform/windows/MenuCommands.h"
#include "platform/windows/Runtime.h"
#include "platform/clock/Timer.h"
#include "platform/windows/Window.h"

namespace mawarin {
namespace {

// A timer that acts once, as soon as an event loop runs.
Ref<Timer> AtNextTurn(std::function<void()> action) {
  Ref<Timer> timer = New<Timer>();
  timer->SetPeriod(0);
  timer->Action.Bind([action = std::move(action)](Timer&) { action(); });
  timer->SetMode(Timer::kModeSingle);
  return timer;
}

// Guards modal windows after a quit asked for outside the loop (the last window of a run closed
// before the loop, or in a test): Qt's own exit made every later modal loop return at once.
TEST(EventLoopQuit, AQuitOutsideTheLoopLeavesLaterModalWindowsModal) {
  QuitEventLoop();
  Ref<Window> box = New<Window>(40, 30, "modal");
  box->SetFrame(Window::Frame::kModalDialog);
  bool was_open_in_its_loop = false;
  const Ref<Timer> close = AtNextTurn([&] {
    was_open_in_its_loop = box->IsOpen();
    box->Close();
  });
  box->ShowModal();
  EXPECT_TRUE(was_open_in_its_loop);
  EXPECT_FALSE(box->IsOpen());
}

// Guards the end of a run whose application finished before the loop began: the loop must not
// start and wait for ever.
TEST(EventLoopQuit, TheLoopReturnsAtOnceWhenTheApplicationHasAlreadyFinished) {
  Ref<Application> app = New<Application>();
  RegisterApplication(app);
  FinishApplication();
  const Ref<Timer> fallback = AtNextTurn([] { QuitEventLoop(99); });  // ends the loop if it ran
  EXPECT_EQ(RunEventLoop(), 0);
  fallback->SetMode(Timer::kModeOff);
  RegisterApplication(Ref<Application>());
}

TEST(EventLoopQuit, AQuitInsideTheLoopEndsItWithItsCode) {
  const Ref<Timer> quit = AtNextTurn([] { QuitEventLoop(7); });
  EXPECT_EQ(RunEventLoop(), 7);
}

}  // namespace
}  // namespace mawarin
