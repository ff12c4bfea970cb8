/*
 * Exercises Window through synthetic input and screen grabs: the order in which controls open,
 * lookup by name, composing a backdrop with the paint event, synchronous repaint, the lifetime of
 * a paint's Graphics, and how mouse events are routed. Routing covers a press that captures later
 * drags, a refused press, hovering over overlapping controls, and a handler that throws. The seams
 * functions deliver mouse events and capture pixels without a real pointer. Each fixture test
 * builds a fresh 100×60 window and closes it in TearDown. The last test checks that the global
 * button state follows the presses and releases a window receives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets/Canvas.h"
#include "platform/base/Exceptions.h"
#include "platform/windows/InputState.h"
#include "platform/windows/Runtime.h"
#include "platform/base/BaseSeams.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"
#include "tests/support/FakeInput.h"
#include "tests/support/Pictures.h"

namespace mawarin {
namespace {

using test::kWhite;
using test::PixelOf;

constexpr Color kRed = RGB(255, 0, 0);
constexpr Color kBlue = RGB(0, 0, 255);

// Bounds are in window coordinates; the canvas belongs to no window until a test adds it.
Ref<Canvas> CanvasAt(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  Ref<Canvas> c = New<Canvas>();
  c->SetBounds(left, top, width, height);
  return c;
}

// Writes every event that reaches a canvas, in order, with its position.
void Log(const Ref<Canvas>& c, const std::string& name, std::vector<std::string>& log, bool take_presses) {
  // The log vector is captured by reference, so it must outlive every handler bound here; the
  // fixture's log_ does.
  auto at = [&log, name](const char* what, std::int32_t x, std::int32_t y) {
    log.push_back(name + "." + what + "(" + std::to_string(x) + "," + std::to_string(y) + ")");
  };
  // What MouseDown returns decides capture: true takes the press, so later drags and the release
  // go to this canvas, while false refuses it and nothing follows.
  c->MouseDown.Bind([at, take_presses](Canvas&, std::int32_t x, std::int32_t y) {
    at("down", x, y);
    return take_presses;
  });
  c->MouseDrag.Bind([at](Canvas&, std::int32_t x, std::int32_t y) { at("drag", x, y); });
  c->MouseUp.Bind([at](Canvas&, std::int32_t x, std::int32_t y) { at("up", x, y); });
  c->MouseMove.Bind([at](Canvas&, std::int32_t x, std::int32_t y) { at("move", x, y); });
  c->MouseEnter.Bind([&log, name](Canvas&) { log.push_back(name + ".enter"); });
  c->MouseExit.Bind([&log, name](Canvas&) { log.push_back(name + ".exit"); });
}

class WindowTest : public testing::Test {
 protected:
  void TearDown() override { window_->Close(); }

  // Declared first, so the fake input is built before the window and destroyed after it.
  test::FakeInput input_;
  Ref<Window> window_ = New<Window>(100, 60, "test");
  std::vector<std::string> log_;
};

TEST_F(WindowTest, ControlsOpenInTheOrderAddedBeforeTheWindowAndOnlyOnce) {
  for (const char* name : {"a", "b"}) {
    Ref<Canvas> c = CanvasAt(0, 0, 10, 10);
    c->Open.Bind([this, name](Canvas& self) { log_.push_back(std::string(name) + " " + self.Name()); });
    window_->AddControl(c, name);
  }
  window_->Open.Bind([this](Window&) { log_.push_back("window"); });
  window_->Show();
  // A second Show must not open anything again, or the log would hold duplicates.
  window_->Show();
  EXPECT_EQ(log_, (std::vector<std::string>{"a a", "b b", "window"}));

  Ref<Canvas> late = CanvasAt(0, 0, 10, 10);
  late->Open.Bind([this](Canvas&) { log_.push_back("late"); });
  window_->AddControl(late, "late");
  EXPECT_EQ(log_.back(), "late");  // opens as it joins an open window
}

TEST_F(WindowTest, FindsControlsByNameAndControlsKnowTheirWindow) {
  Ref<Canvas> c = CanvasAt(0, 0, 10, 10);
  EXPECT_FALSE(c->Window());
  window_->AddControl(c, "Field");
  EXPECT_EQ(window_->FindControl("Field"), Ref<Control>(c));
  // Lookup is case-sensitive: "field" does not match "Field".
  EXPECT_FALSE(window_->FindControl("field"));
  EXPECT_EQ(c->Window(), window_);
}

TEST_F(WindowTest, ShowsTheBackdropWithThePaintEventOverItAtTheControlsPlace) {
  // The canvas covers window x 20..27 and y 10..15.
  Ref<Canvas> c = CanvasAt(20, 10, 8, 6);
  c->SetBackdrop(test::SolidPicture(8, 6, kBlue));
  c->Paint.Bind([](Canvas&, Graphics& g) {
    g.SetForeColor(kRed);
    g.FillRect(0, 0, 2, 2);
  });
  window_->AddControl(c, "c");
  window_->Show();

  Ref<Picture> shown = seams::GrabWindow(*window_);
  // Local (0,0) maps to window (20,10), inside the red 2×2 square; (22,10) is just past its width
  // and shows the blue backdrop.
  EXPECT_EQ(PixelOf(shown, 20, 10), kRed);
  EXPECT_EQ(PixelOf(shown, 22, 10), kBlue);
  // (27,15) is the canvas's last pixel; (28,15) is the first pixel beyond it, so it is not
  // backdrop.
  EXPECT_EQ(PixelOf(shown, 27, 15), kBlue);
  EXPECT_NE(PixelOf(shown, 28, 15), kBlue);
}

TEST_F(WindowTest, UpdateNowPaintsTheControlsAskedForBeforeItReturns) {
  int painted_a = 0;
  int painted_b = 0;
  Ref<Canvas> a = CanvasAt(0, 0, 10, 10);
  Ref<Canvas> b = CanvasAt(20, 0, 10, 10);
  a->Paint.Bind([&](Canvas&, Graphics&) { ++painted_a; });
  b->Paint.Bind([&](Canvas&, Graphics&) { ++painted_b; });
  window_->AddControl(a, "a");
  window_->AddControl(b, "b");
  window_->Show();
  // Drains the paints that Show queued, so the counts taken next measure only what UpdateNow does.
  ProcessPendingEvents();
  const int a_before = painted_a;
  const int b_before = painted_b;

  // Only a is asked for, so UpdateNow must paint a once before it returns and must leave b
  // untouched.
  a->Refresh(false);
  window_->UpdateNow();
  EXPECT_EQ(painted_a, a_before + 1);
  EXPECT_EQ(painted_b, b_before);

  window_->UpdateNow();  // nothing asked for: nothing painted
  EXPECT_EQ(painted_a, a_before + 1);
}

TEST_F(WindowTest, GraphicsOfAPaintStopsWorkingWhenThePaintEnds) {
  Ref<Graphics> kept;
  Ref<Canvas> c = CanvasAt(0, 0, 10, 10);
  // SelfRef keeps a reference to the Graphics alive after the paint event ends.
  c->Paint.Bind([&](Canvas&, Graphics& g) { kept = SelfRef(&g); });
  window_->AddControl(c, "c");
  window_->Show();
  // The grab makes the window paint, and the paint stores kept.
  seams::GrabWindow(*window_);
  ASSERT_TRUE(kept);
  EXPECT_THROW(kept->FillRect(0, 0, 1, 1), NilObjectException);
}

TEST_F(WindowTest, ATakenPressSendsItsDragsAndReleaseToTheControlEvenOutsideIt) {
  Ref<Canvas> a = CanvasAt(10, 10, 20, 20);
  Ref<Canvas> b = CanvasAt(50, 10, 20, 20);
  Log(a, "a", log_, true);
  Log(b, "b", log_, true);
  window_->AddControl(a, "a");
  window_->AddControl(b, "b");

  // (15,12) lies inside a at (10,10), which gives local (5,2).
  seams::SendMouseDown(*window_, 15, 12);
  seams::SendMouseMove(*window_, 55, 12);  // over b, still a's press
  seams::SendMouseMove(*window_, 95, 55);  // over nothing
  seams::SendMouseUp(*window_, 95, 55);
  // Enter and exit follow the pointer over b, but drags and the release go to a in a's
  // coordinates: 55-10=45, then 95-10=85 and 55-10=45. b gets no move while a holds the press.
  EXPECT_EQ(log_, (std::vector<std::string>{"a.enter", "a.down(5,2)", "a.exit", "b.enter", "a.drag(45,2)", "b.exit",
                                            "a.drag(85,45)", "a.up(85,45)"}));
}

TEST_F(WindowTest, ARefusedPressGetsNoDragOrRelease) {
  Ref<Canvas> a = CanvasAt(10, 10, 20, 20);
  Log(a, "a", log_, false);
  window_->AddControl(a, "a");

  // The handler returns false, so a keeps no hold on the press, and the move and release are not
  // delivered as a drag or an up.
  seams::SendMouseDown(*window_, 15, 12);
  seams::SendMouseMove(*window_, 16, 12);
  seams::SendMouseUp(*window_, 16, 12);
  EXPECT_EQ(log_, (std::vector<std::string>{"a.enter", "a.down(5,2)"}));
}

TEST_F(WindowTest, MovesWithoutAButtonGoToTheControlUnderThePointer) {
  Ref<Canvas> a = CanvasAt(10, 10, 20, 20);
  Ref<Canvas> top = CanvasAt(20, 10, 20, 20);  // added later: lies over a where they overlap
  Log(a, "a", log_, true);
  Log(top, "top", log_, true);
  window_->AddControl(a, "a");
  window_->AddControl(top, "top");

  // (12,11) is over a alone, giving local (2,1). (25,11) is over both canvases; top wins, giving
  // local (25-20, 11-10) = (5,1).
  seams::SendMouseMove(*window_, 12, 11);
  seams::SendMouseMove(*window_, 25, 11);
  // The pointer leaving the window sends exit to the control it was over.
  seams::SendMouseLeave(*window_);
  EXPECT_EQ(log_, (std::vector<std::string>{"a.enter", "a.move(2,1)", "a.exit", "top.enter", "top.move(5,1)",
                                            "top.exit"}));
}

TEST_F(WindowTest, AnExceptionInAMouseHandlerIsReportedAndTheRoutingGoesOn) {
  Ref<Canvas> a = CanvasAt(10, 10, 20, 20);
  a->MouseDown.Bind([](Canvas&, std::int32_t, std::int32_t) -> bool { throw NilObjectException(); });
  a->MouseUp.Bind([this](Canvas&, std::int32_t, std::int32_t) { log_.push_back("up"); });
  window_->AddControl(a, "a");
  // A baseline, because the count is global and runs across tests.
  const int reported = seams::ReportedExceptionCount();

  seams::SendMouseDown(*window_, 15, 15);
  // Because the throwing press took nothing, the release is not routed to a's MouseUp.
  seams::SendMouseUp(*window_, 15, 15);
  EXPECT_EQ(seams::ReportedExceptionCount(), reported + 1);
  EXPECT_TRUE(log_.empty());  // the failed press took nothing
}

TEST_F(WindowTest, ControlsReadThePointerInWindowCoordinates) {
  Ref<Canvas> a = CanvasAt(10, 20, 5, 5);
  window_->AddControl(a, "a");
  // (3,70) lies outside the canvas and below the 60-pixel window, yet MouseX and MouseY return it
  // unchanged in window coordinates, not relative to a's (10,20).
  input_.PointerAt(3, 70);
  EXPECT_EQ(a->MouseX(), 3);
  EXPECT_EQ(a->MouseY(), 70);
}

TEST(InputState, TheButtonStateFollowsPressesAndReleasesSeenByTheApplication) {
  // The window is never shown; the synthetic events alone drive the button state.
  Ref<Window> window = New<Window>(40, 40, "input");
  seams::SendMouseDown(*window, 5, 5);
  seams::UseRealInputState();
  EXPECT_TRUE(IsMouseButtonDown());
  seams::SendMouseUp(*window, 5, 5);
  seams::UseRealInputState();
  EXPECT_FALSE(IsMouseButtonDown());
}

}  // namespace
}  // namespace mawarin
