#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows/Runtime.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"
#include "tests/support/FakeInput.h"

namespace mawarin {
namespace {

// Two windows, the second opened last and so in front.
class WindowOrderTest : public testing::Test {
 protected:
  void SetUp() override {
    first_->Show();
    second_->Show();
    ProcessPendingEvents();  // the activations that the showing asked for
    ASSERT_EQ(WindowAt(0), second_);
  }
  void TearDown() override {
    while (const Ref<Window> front = WindowAt(0)) front->Close();
  }

  test::FakeInput input_;
  Ref<Window> first_ = New<Window>(100, 60, "first");
  Ref<Window> second_ = New<Window>(100, 60, "second");
};

// Guards that a window made active by the window system (a click on it, Alt+Tab), not only by
// the program's own Show, is the one whose menus and shortcuts are in force.
TEST_F(WindowOrderTest, TheWindowSystemsActivationBringsAWindowToTheFront) {
  seams::ActivateByWindowSystem(*first_);
  EXPECT_EQ(WindowAt(0), first_);
  EXPECT_EQ(WindowAt(1), second_);
  seams::ActivateByWindowSystem(*second_);
  EXPECT_EQ(WindowAt(0), second_);
}

TEST_F(WindowOrderTest, AKeyOrAPressThatReachesAWindowBringsItToTheFront) {
  const std::pair<const char*, std::function<void(Window&)>> inputs[] = {
      {"key", [](Window& w) { seams::SendKey(w, "a"); }},
      {"press", [](Window& w) {
         seams::SendMouseDown(w, 5, 5);
         seams::SendMouseUp(w, 5, 5);
       }},
  };
  for (const auto& [what, reach] : inputs) {
    reach(*first_);
    EXPECT_EQ(WindowAt(0), first_) << what;
    reach(*second_);
    EXPECT_EQ(WindowAt(0), second_) << what;
  }
}

TEST_F(WindowOrderTest, ShowRestoresAMinimisedWindowAndBringsItToTheFront) {
  seams::MinimiseByWindowSystem(*first_);
  EXPECT_FALSE(first_->InSight());
  first_->Show();
  EXPECT_TRUE(first_->InSight());
  EXPECT_EQ(WindowAt(0), first_);
}

// Guards that a modal box stays in front of the windows it blocks: a window that comes forward
// while the box is open, however it comes, goes right behind the box.
TEST_F(WindowOrderTest, AWindowBroughtForwardWhileAModalBoxIsOpenGoesBehindTheBox) {
  const std::pair<const char*, std::function<void(Window&)>> ways[] = {
      {"Show", [](Window& w) { w.Show(); }},
      {"key", [](Window& w) { seams::SendKey(w, "a"); }},
      {"press", [](Window& w) {
         seams::SendMouseDown(w, 5, 5);
         seams::SendMouseUp(w, 5, 5);
       }},
  };
  for (const auto& [what, bring] : ways) {
    const Ref<Window> box = New<Window>(80, 40, "box");
    box->SetFrame(Window::Frame::kModalDialog);
    std::vector<std::string> order;
    seams::AtNextLoopTurn([&, bring = bring] {
      bring(*first_);
      for (int i = 0; i < WindowCount(); ++i) order.push_back(WindowAt(i)->Title());
      box->Close();
    });
    box->ShowModal();
    EXPECT_EQ(order, (std::vector<std::string>{"box", "first", "second"})) << what;
  }
}

// Guards that the window system's activation of a window that a modal box blocks (a click on it,
// Alt+Tab to it) changes nothing of the order: the box stays in front, and the windows it blocks
// keep their places behind it, so that the window that was in front has the menus again once the
// box has closed.
TEST_F(WindowOrderTest, TheWindowSystemsActivationOfABlockedWindowLeavesTheOrderAsItWas) {
  const Ref<Window> box = New<Window>(80, 40, "box");
  box->SetFrame(Window::Frame::kModalDialog);
  std::vector<std::string> order;
  seams::AtNextLoopTurn([&] {
    seams::ActivateByWindowSystem(*first_);
    for (int i = 0; i < WindowCount(); ++i) order.push_back(WindowAt(i)->Title());
    box->Close();
  });
  box->ShowModal();
  EXPECT_EQ(order, (std::vector<std::string>{"box", "second", "first"}));
}

}  // namespace
}  // namespace mawarin
