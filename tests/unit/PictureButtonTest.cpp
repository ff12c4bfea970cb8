/*
 * Drives a PictureButton inside a real window through the platform seams and checks its pictures,
 * hit testing, press and release, enabling and hover cursor. The fixture gives a 40 x 20 button a
 * solid red backdrop. It binds Action, MouseIn and MouseOut so that each raise appends its name to
 * log_, and adds the button to a 100 x 60 window. Open then binds SetUp to install the pushed and
 * disabled looks and, if asked, the half mask and the cursor; it shows the window and clears the
 * log, so tests see only what they cause. ProbeButton exposes the protected state and counts
 * paints, and Look samples one pixel of a window grab to tell which picture is showing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/PictureButton.h"
#include "platform/base/Exceptions.h"
#include "platform/pictures/MouseCursor.h"
#include "platform/windows/Runtime.h"
#include "platform/base/BaseSeams.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"
#include "tests/support/FakeInput.h"
#include "tests/support/Pictures.h"

namespace mawarin {
namespace {

using test::kBlack;
using test::kWhite;
using test::PixelOf;
using test::SolidPicture;

// Each look is a distinct solid colour, so one sampled pixel tells which of the three pictures the
// button drew.
constexpr Color kEnabledLook = RGB(255, 0, 0);
constexpr Color kPushedLook = RGB(0, 255, 0);
constexpr Color kDisabledLook = RGB(128, 128, 128);

// The button is 40 x 20 at (20, 10) of its window.
constexpr std::int32_t kLeft = 20;
constexpr std::int32_t kTop = 10;
constexpr std::int32_t kWidth = 40;
constexpr std::int32_t kHeight = 20;

// Re-exports the protected state of PictureButton so tests can read it directly, and counts paint
// events so tests can tell whether a call repainted.
class ProbeButton : public PictureButton {
 public:
  using PictureButton::ButtonActive;
  using PictureButton::ButtonCursor;
  using PictureButton::ButtonPushed;
  using PictureButton::CursorOn;
  using PictureButton::MaskPicture;
  using PictureButton::PictureOnDisabled;
  using PictureButton::PictureOnEnabled;
  using PictureButton::PictureOnPushed;
  using PictureButton::SelfDisableMode;

  int paints = 0;

  // Counts each paint event before delegating, so paints counts every paint event whether or not
  // the base draws anything.
  void Event_Paint(Graphics& g) override {
    ++paints;
    PictureButton::Event_Paint(g);
  }
};

// A mask whose left half (x < 20) is the hit area, drawn in colours that are not quite black
// and white, as a picture editor might leave them.
Ref<Picture> HalfMask() {
  // The light colour fills the whole mask first and the dark left half is painted over it. Once
  // the button reduces the mask to one bit, x 0 to 19 becomes the hit area and x 20 to 39 does
  // not.
  Ref<Picture> mask = SolidPicture(kWidth, kHeight, RGB(250, 250, 235));
  test::Fill(mask, 0, 0, kWidth / 2, kHeight, RGB(20, 0, 40));
  return mask;
}

class PictureButtonTest : public testing::Test {
 protected:
  // Every test starts with a button whose backdrop the button takes for all three looks on
  // opening; the handlers only record names, so tests compare log_ in order.
  PictureButtonTest() {
    button_->SetBounds(kLeft, kTop, kWidth, kHeight);
    button_->SetBackdrop(SolidPicture(kWidth, kHeight, kEnabledLook));
    button_->Action.Bind([this](PictureButton&) { log_.push_back("Action"); });
    button_->MouseIn.Bind([this](PictureButton&) { log_.push_back("MouseIn"); });
    button_->MouseOut.Bind([this](PictureButton&) { log_.push_back("MouseOut"); });
    window_->AddControl(button_, "StartButton");
  }
  // Closes the window at teardown so that no test leaves a window open for the next one.
  ~PictureButtonTest() override { window_->Close(); }

  // Opens the window; the holder configures the button in SetUp as a game would.
  void Open(bool with_mask, bool with_cursor) {
    // Captures the two flags by value, because the handler runs later, when Show opens the window,
    // after Open's parameters are gone.
    button_->SetUp.Bind([=, this](PictureButton& b) {
      log_.push_back("SetUp");
      b.SetPictureOnPushed(SolidPicture(kWidth, kHeight, kPushedLook));
      b.SetPictureOnDisabled(SolidPicture(kWidth, kHeight, kDisabledLook));
      if (with_mask) b.SetMask(HalfMask());
      if (with_cursor) b.SetCursor(cursor_);
    });
    window_->Show();
    // Drains pending events so that opening has finished before the log is cleared, leaving in
    // log_ only what the test itself causes.
    ProcessPendingEvents();
    log_.clear();
  }

  // Samples the pixel one in from the button's top-left corner, (21, 11) of the window, which
  // every solid look fills.
  Color Look() { return PixelOf(seams::GrabWindow(*window_), kLeft + 1, kTop + 1); }

  // Window coordinates of a point of the button.
  static std::int32_t X(std::int32_t x) { return kLeft + x; }
  // Example: Y(5) is 15, and together with X, point 5,5 of the button is 25,15 of the window.
  static std::int32_t Y(std::int32_t y) { return kTop + y; }

  // These send real mouse events through the window at button coordinates, so window dispatch
  // takes part, unlike calls to DeliverMouseDown on the button itself.
  void Down(std::int32_t x, std::int32_t y) { seams::SendMouseDown(*window_, X(x), Y(y)); }
  void Drag(std::int32_t x, std::int32_t y) { seams::SendMouseMove(*window_, X(x), Y(y)); }
  void Up(std::int32_t x, std::int32_t y) { seams::SendMouseUp(*window_, X(x), Y(y)); }

  // Sets where the pointer is and whether the mouse button is down without sending any event, for
  // code that reads the input state itself.
  test::FakeInput input_;
  Ref<Window> window_ = New<Window>(100, 60, "buttons");
  Ref<ProbeButton> button_ = New<ProbeButton>();
  // An 8 x 8 black cursor; tests compare the button's MouseCursor() against this very reference.
  Ref<MouseCursor> cursor_ = New<MouseCursor>(SolidPicture(8, 8, kBlack), 1, 1);
  std::vector<std::string> log_;
};

TEST_F(PictureButtonTest, OpeningTakesTheBackdropForEveryLookThenAsksTheHolderToSetUp) {
  Ref<Picture> backdrop = button_->Backdrop();
  // Binds SetUp here instead of calling Open, so the checks run inside SetUp while the button is
  // still in its opening state.
  button_->SetUp.Bind([&](PictureButton& b) {
    EXPECT_EQ(button_->PictureOnEnabled, backdrop);
    EXPECT_EQ(button_->PictureOnPushed, backdrop);
    EXPECT_EQ(button_->PictureOnDisabled, backdrop);
    // The backdrop has been handed over: once opened, the button no longer holds it.
    EXPECT_FALSE(b.Backdrop());
    EXPECT_TRUE(b.RefButtonEnable());
    EXPECT_FALSE(button_->ButtonPushed || button_->ButtonActive || button_->CursorOn || button_->SelfDisableMode);
    EXPECT_FALSE(button_->MaskPicture);
    EXPECT_FALSE(button_->ButtonCursor);
    log_.push_back("SetUp");
  });
  window_->Show();
  // Show alone, without draining events, has already raised SetUp exactly once.
  EXPECT_EQ(log_, std::vector<std::string>{"SetUp"});
  EXPECT_EQ(Look(), kEnabledLook);
}

TEST_F(PictureButtonTest, WithoutABackdropTheButtonHasNoPicturesAndPaintsNothing) {
  button_->SetBackdrop(Ref<Picture>());
  window_->Show();
  // The count is taken before Look grabs the window, so an equal count afterwards means painting
  // with no pictures reported no handler exception.
  const int reported = seams::ReportedExceptionCount();
  EXPECT_FALSE(button_->PictureOnEnabled);
  EXPECT_NE(Look(), kEnabledLook);
  EXPECT_EQ(seams::ReportedExceptionCount(), reported);
}

TEST_F(PictureButtonTest, AClickOnTheHitAreaShowsPushedAndRaisesActionOnRelease) {
  Open(true, false);
  Down(5, 5);
  EXPECT_TRUE(button_->ButtonPushed);
  EXPECT_TRUE(button_->ButtonActive);
  EXPECT_EQ(Look(), kPushedLook);
  // Nothing is raised on the press; Action waits for the release.
  EXPECT_TRUE(log_.empty());

  Up(5, 5);
  EXPECT_EQ(log_, std::vector<std::string>{"Action"});
  EXPECT_FALSE(button_->ButtonPushed);
  EXPECT_FALSE(button_->ButtonActive);
  EXPECT_EQ(Look(), kEnabledLook);
}

TEST_F(PictureButtonTest, DraggingOffUnpushesAndDraggingBackPushesAgain) {
  Open(true, false);
  struct Step {
    const char* what;
    std::int32_t x;
    std::int32_t y;
    bool pushed;
  };
  // Points are in button coordinates. With the half mask, x 19 is the last hit column and x 20 the
  // first miss, and y kHeight (20) is one row below the control.
  const Step steps[] = {
      {"press on the hit area", 5, 5, true},
      {"drag off the control", -10, 5, false},
      {"drag onto a white mask pixel", 30, 5, false},
      {"drag back onto the hit area", 19, 19, true},
      {"drag onto a white mask pixel", 20, 19, false},
      {"drag below the control", 5, kHeight, false},
      {"drag back onto the hit area", 0, 0, true},
  };
  for (const Step& s : steps) {
    // The first step presses and the rest move with the button held, so ButtonPushed follows the
    // hit area only while the press lasts.
    if (&s == &steps[0]) {
      Down(s.x, s.y);
    } else {
      Drag(s.x, s.y);
    }
    EXPECT_EQ(button_->ButtonPushed, s.pushed) << s.what << " at " << s.x << "," << s.y;
    EXPECT_EQ(Look(), s.pushed ? kPushedLook : kEnabledLook) << s.what;
  }
  Drag(-1, 0);
  Up(-1, 0);
  EXPECT_TRUE(log_.empty());  // released off the button: no Action
  EXPECT_FALSE(button_->ButtonActive);

  // A drag far outside and back still ends in Action, because the press began on the hit area and
  // the release lands on it.
  Down(5, 5);
  Drag(50, 50);
  Drag(2, 2);
  Up(2, 2);
  EXPECT_EQ(log_, std::vector<std::string>{"Action"});
}

TEST_F(PictureButtonTest, APressOffTheHitAreaIsTakenButChangesNothing) {
  Open(true, false);
  // The press returns true, so it is taken even though it starts off the hit area, yet no pushed
  // or active state begins.
  EXPECT_TRUE(button_->DeliverMouseDown(30, 5));
  EXPECT_FALSE(button_->ButtonPushed);
  EXPECT_FALSE(button_->ButtonActive);

  Down(30, 5);
  Drag(5, 5);  // onto the hit area: the press did not begin there
  EXPECT_FALSE(button_->ButtonPushed);
  Up(5, 5);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(Look(), kEnabledLook);
}

TEST_F(PictureButtonTest, WithoutAMaskTheWholeControlIsTheHitArea) {
  Open(false, false);
  // The corners 0,0 and 39,19 and the point 30,5, which the half mask would refuse, are all hits
  // without a mask.
  for (auto [x, y] : {std::pair{0, 0}, {39, 19}, {30, 5}}) {
    Down(x, y);
    Up(x, y);
  }
  EXPECT_EQ(log_, (std::vector<std::string>{"Action", "Action", "Action"}));

  Down(39, 19);
  Drag(40, 19);  // just off the control
  EXPECT_FALSE(button_->ButtonPushed);
  Up(40, 19);
  // Still three: the release off the control raises no Action.
  EXPECT_EQ(log_.size(), 3U);
}

TEST_F(PictureButtonTest, APressOnTheDisabledButtonIsRefusedAndChangesNothing) {
  Open(false, false);
  button_->ButtonDisable();
  // A disabled button refuses the press outright, unlike a press off the hit area, which is taken
  // but ignored.
  EXPECT_FALSE(button_->DeliverMouseDown(5, 5));
  Down(5, 5);
  Up(5, 5);
  EXPECT_FALSE(button_->ButtonPushed);
  EXPECT_FALSE(button_->ButtonActive);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(Look(), kDisabledLook);
}

TEST_F(PictureButtonTest, SelfDisableTurnsTheButtonOffBeforeActionRuns) {
  Open(false, false);
  button_->SetSelfDisable(true);
  // Rebinding Action replaces the fixture's handler; this one records the state as seen from
  // inside the handler.
  button_->Action.Bind([this](PictureButton& b) {
    log_.push_back(std::string("Action enabled=") + (b.RefButtonEnable() ? "1" : "0") +
                   " active=" + (button_->ButtonActive ? "1" : "0"));
    EXPECT_EQ(Look(), kDisabledLook);
  });
  Down(5, 5);
  Up(5, 5);
  // Inside Action the button is already disabled and shows the disabled look, while ButtonActive
  // is still set; it is cleared after Action returns.
  EXPECT_EQ(log_, std::vector<std::string>{"Action enabled=0 active=1"});
  EXPECT_FALSE(button_->ButtonActive);

  Down(5, 5);  // stays off until the holder enables it
  Up(5, 5);
  EXPECT_EQ(log_.size(), 1U);
  // Only an explicit ButtonEnable makes the button act again.
  button_->ButtonEnable();
  Down(5, 5);
  Up(5, 5);
  EXPECT_EQ(log_.size(), 2U);
}

TEST_F(PictureButtonTest, DisablingDuringAPressShowsDisabledButTheReleaseStillActs) {
  Open(false, false);
  Down(5, 5);
  button_->ButtonDisable();
  EXPECT_TRUE(button_->ButtonActive);
  EXPECT_TRUE(button_->ButtonPushed);
  // Disabling changes the look at once but does not cancel the press in progress.
  EXPECT_EQ(Look(), kDisabledLook);
  Up(5, 5);
  EXPECT_EQ(log_, std::vector<std::string>{"Action"});
}

TEST_F(PictureButtonTest, EnableAndDisableRepaintEveryTimeAndSettersDoNot) {
  Open(true, true);
  const int before = button_->paints;
  // Enabling an already enabled button still requests a paint each time; UpdateNow forces the
  // pending paint, so the count is exact.
  button_->ButtonEnable();
  window_->UpdateNow();
  button_->ButtonEnable();
  window_->UpdateNow();
  EXPECT_EQ(button_->paints, before + 2);

  // Changing pictures, mask or cursor requests no paint, so the new pictures show only after
  // something else repaints.
  button_->SetPictureOnEnabled(SolidPicture(kWidth, kHeight, kBlack));
  button_->SetPictureOnPushed(SolidPicture(kWidth, kHeight, kBlack));
  button_->SetPictureOnDisabled(SolidPicture(kWidth, kHeight, kBlack));
  button_->SetMask(HalfMask());
  button_->SetCursor(cursor_);
  window_->UpdateNow();
  EXPECT_EQ(button_->paints, before + 2);
}

TEST_F(PictureButtonTest, HoverOverTheHitAreaSetsTheCursorAndReportsOnlyChanges) {
  Open(true, true);
  // The pointer is placed without any event; ButtonEnable then checks where it is and turns the
  // hover on by itself.
  input_.PointerAt(X(5), Y(5));
  button_->ButtonEnable();  // no pointer movement needed
  EXPECT_EQ(log_, std::vector<std::string>{"MouseIn"});
  EXPECT_EQ(button_->MouseCursor(), cursor_);
  EXPECT_TRUE(button_->CursorOn);

  // A second enable and a move within the hit area raise nothing more: only changes of the hover
  // state are reported.
  button_->ButtonEnable();
  seams::SendMouseMove(*window_, X(6), Y(6));
  EXPECT_EQ(log_, std::vector<std::string>{"MouseIn"});

  seams::SendMouseMove(*window_, X(25), Y(6));  // a white mask pixel
  EXPECT_EQ(log_, (std::vector<std::string>{"MouseIn", "MouseOut"}));
  EXPECT_FALSE(button_->MouseCursor());
  seams::SendMouseMove(*window_, X(19), Y(6));
  EXPECT_EQ(log_, (std::vector<std::string>{"MouseIn", "MouseOut", "MouseIn"}));

  // Disabling ends the hover: it raises MouseOut and clears the cursor.
  button_->ButtonDisable();
  EXPECT_EQ(log_.back(), "MouseOut");
  EXPECT_FALSE(button_->CursorOn);
  EXPECT_FALSE(button_->MouseCursor());
}

TEST_F(PictureButtonTest, NoCursorMeansNoHoverHandlingAtAll) {
  Open(true, false);
  input_.PointerAt(X(5), Y(5));
  button_->ButtonEnable();
  seams::SendMouseMove(*window_, X(5), Y(6));
  // With no cursor set, hovering over the hit area raises neither MouseIn nor MouseOut.
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(button_->CursorOn);
}

TEST_F(PictureButtonTest, WithoutAMaskTheHoverStateIgnoresThePointer) {
  Open(false, true);
  // The pointer is far outside the window, yet without a mask ButtonEnable treats it as over the
  // hit area.
  input_.PointerAt(-50, -50);
  button_->ButtonEnable();
  EXPECT_EQ(log_, std::vector<std::string>{"MouseIn"});
  EXPECT_TRUE(button_->CursorOn);
}

TEST_F(PictureButtonTest, MovesWithAButtonDownLeaveTheHoverStateAlone) {
  Open(true, true);
  input_.PointerAt(X(5), Y(5));
  // With the mouse button reported down, a move changes no hover state; the same move with it up
  // raises MouseIn.
  input_.Button(true);
  button_->DeliverMouseMove(5, 5);
  EXPECT_TRUE(log_.empty());
  input_.Button(false);
  button_->DeliverMouseMove(5, 5);
  EXPECT_EQ(log_, std::vector<std::string>{"MouseIn"});
}

TEST_F(PictureButtonTest, LeavingWithoutAPressKeepsTheHoverUntilTheNextUpdateFindsItOff) {
  Open(true, true);
  seams::SendMouseMove(*window_, X(5), Y(5));
  ASSERT_EQ(log_, std::vector<std::string>{"MouseIn"});

  seams::SendMouseMove(*window_, 5, 5);  // outside the button
  EXPECT_EQ(log_, std::vector<std::string>{"MouseIn"});
  EXPECT_TRUE(button_->CursorOn);
  seams::SendMouseMove(*window_, X(5), Y(5));  // back onto the hit area: still on, no MouseIn
  EXPECT_EQ(log_, std::vector<std::string>{"MouseIn"});

  // The update that ButtonEnable makes reads the pointer again, finds it off the hit area and
  // raises the MouseOut that the moves did not.
  input_.PointerAt(5, 5);
  button_->ButtonEnable();  // the next update finds the pointer off the hit area
  EXPECT_EQ(log_, (std::vector<std::string>{"MouseIn", "MouseOut"}));
}

TEST_F(PictureButtonTest, LeavingDuringAPressTakesTheCursorOffAndTheReleaseChecksAgain) {
  Open(true, true);
  seams::SendMouseMove(*window_, X(5), Y(5));
  Down(5, 5);
  Drag(-5, 5);  // leaves the control
  EXPECT_EQ(log_, (std::vector<std::string>{"MouseIn", "MouseOut"}));
  EXPECT_FALSE(button_->MouseCursor());
  Drag(5, 5);
  Up(5, 5);  // released on the hit area: Action, then the hover comes back
  // The release raises Action first, then checks the pointer again and raises MouseIn.
  EXPECT_EQ(log_, (std::vector<std::string>{"MouseIn", "MouseOut", "Action", "MouseIn"}));
}

TEST_F(PictureButtonTest, TheMaskIsAOneBitCopyOfThePictureGiven) {
  Open(false, false);
  Ref<Picture> given = HalfMask();
  button_->SetMask(given);
  ASSERT_TRUE(button_->MaskPicture);
  // The button keeps its own picture rather than the one given.
  EXPECT_NE(button_->MaskPicture, given);
  // At depth 1 the off-white and dark mask colours become pure white and black.
  EXPECT_EQ(button_->MaskPicture->Depth(), 1);
  EXPECT_EQ(PixelOf(button_->MaskPicture, 0, 0), kBlack);
  EXPECT_EQ(PixelOf(button_->MaskPicture, 39, 19), kWhite);

  test::Fill(given, 0, 0, kWidth, kHeight, kWhite);  // later changes of the given picture do not count
  Down(5, 5);
  Up(5, 5);
  EXPECT_EQ(log_, std::vector<std::string>{"Action"});
}

TEST_F(PictureButtonTest, PointsBeyondASmallerMaskAreOffTheHitArea) {
  Open(false, true);
  // A 10 x 10 all-black mask: points inside it hit, but 15,5 and 5,15 lie beyond it and count as
  // misses for both press and hover.
  button_->SetMask(SolidPicture(10, 10, kBlack));
  Down(15, 5);
  Up(15, 5);
  EXPECT_TRUE(log_.empty());
  input_.PointerAt(X(5), Y(15));
  button_->ButtonEnable();
  EXPECT_TRUE(log_.empty());
}

TEST_F(PictureButtonTest, AnEmptyMaskIsACallThroughAnEmptyReferenceAndKeepsTheOldMask) {
  Open(true, false);
  const Ref<Picture> before = button_->MaskPicture;
  // Setting an empty mask throws NilObjectException before anything changes, so the half mask
  // stays in place.
  EXPECT_THROW(button_->SetMask(Ref<Picture>()), NilObjectException);
  EXPECT_EQ(button_->MaskPicture, before);
}

}  // namespace
}  // namespace mawarin
