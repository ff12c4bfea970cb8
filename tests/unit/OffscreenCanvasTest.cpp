/*
 * Checks OffscreenCanvas through a recording subclass. Opening runs Initialize, then the Created
 * event, whose handler must call CreateOffscreen. That makes the picture, then runs
 * OffscreenCreated, PaintOffscreen and RefreshPicture(false). A paint stretches the picture over
 * the control, or fills it white when there is none. The tests also cover depth choice, fixed
 * sizes, disposal, position scaling, hit tests and mouse position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/OffscreenCanvas.h"
#include "platform/windows/Runtime.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"
#include "tests/support/FakeInput.h"
#include "tests/support/Pictures.h"

namespace mawarin {
namespace {

using test::FilledWith;
using test::kWhite;
using test::PixelOf;

// Red serves both as the painted half and as the screen under Painted, so any white seen there was
// painted by the control.
constexpr Color kRed = RGB(255, 0, 0);

// An off-screen canvas that paints its left half red and writes down its hooks.
class ProbeCanvas : public OffscreenCanvas {
 public:
  using OffscreenCanvas::Event_Open;
  using OffscreenCanvas::Event_Paint;
  using OffscreenCanvas::ItsDepth;
  using OffscreenCanvas::ItsFixedHeight;
  using OffscreenCanvas::ItsFixedWidth;
  using OffscreenCanvas::ItsHeight;
  using OffscreenCanvas::ItsWidth;
  using OffscreenCanvas::OffscreenGraphics;
  using OffscreenCanvas::OffscreenPicture;

  // Names of the hooks in call order; tests that only watch later calls clear it first.
  std::vector<std::string> hooks;

  // Records whether the refresh is immediate, then defers to the base so the control still
  // repaints.
  void RefreshPicture(bool now) override {
    hooks.push_back(now ? "RefreshPicture(true)" : "RefreshPicture(false)");
    OffscreenCanvas::RefreshPicture(now);
  }

 protected:
  void Initialize() override { hooks.push_back("Initialize"); }
  void OffscreenCreated() override { hooks.push_back("OffscreenCreated"); }
  // With the control's width of 192 this fills columns 0 to 95; with a fixed width of 100, columns
  // 0 to 49.
  void PaintOffscreen() override {
    hooks.push_back("PaintOffscreen");
    OffscreenGraphics->SetForeColor(kRed);
    OffscreenGraphics->FillRect(0, 0, ItsWidth / 2, ItsHeight);
  }
  void OffscreenDisposed() override { hooks.push_back("OffscreenDisposed"); }
};

class OffscreenCanvasTest : public testing::Test {
 protected:
  // Left 10 and top 20 show up as offsets in the mouse and window tests. Every check below assumes
  // a size of 192 by 192.
  OffscreenCanvasTest() { canvas_->SetBounds(10, 20, 192, 192); }

  // What a paint of the control shows, over a red screen.
  Ref<Picture> Painted() {
    Ref<Picture> screen = test::SolidPicture(canvas_->Width(), canvas_->Height(), kRed);
    screen->Graphics()->SetUseOldRenderer(true);
    canvas_->Event_Paint(*screen->Graphics());
    return screen;
  }

  void ExpectNoPicture() {
    EXPECT_FALSE(canvas_->RefOffscreenAvail());
    EXPECT_FALSE(canvas_->OffscreenPicture);
    EXPECT_FALSE(canvas_->OffscreenGraphics);
    EXPECT_EQ(canvas_->ItsWidth, 0);
    EXPECT_EQ(canvas_->ItsHeight, 0);
    EXPECT_EQ(canvas_->ItsDepth, 0);
  }

  Ref<ProbeCanvas> canvas_ = New<ProbeCanvas>();
};

TEST_F(OffscreenCanvasTest, OpeningInitializesThenAsksTheHolderWhichMakesAndShowsThePicture) {
  canvas_->Created.Bind([this](OffscreenCanvas& sender) {
    EXPECT_EQ(&sender, canvas_.Get());
    canvas_->hooks.push_back("Created");
    // The second argument shows up as the graphics' UseOldRenderer setting, checked below.
    sender.CreateOffscreen(8, true);
  });
  canvas_->Event_Open();
  EXPECT_EQ(canvas_->hooks, (std::vector<std::string>{"Initialize", "Created", "OffscreenCreated", "PaintOffscreen",
                                                      "RefreshPicture(false)"}));
  EXPECT_TRUE(canvas_->RefOffscreenAvail());
  EXPECT_EQ(canvas_->OffscreenPicture->Depth(), 8);
  EXPECT_TRUE(canvas_->OffscreenGraphics->UseOldRenderer());
  EXPECT_EQ(canvas_->OffscreenGraphics, canvas_->OffscreenPicture->Graphics());

  Ref<Picture> shown = Painted();
  EXPECT_TRUE(FilledWith(shown, 0, 0, 96, 192, kRed));
  EXPECT_TRUE(FilledWith(shown, 96, 0, 96, 192, kWhite));
}

TEST_F(OffscreenCanvasTest, WithoutACreatedHandlerThereIsNoPictureAndPaintsAreWhite) {
  canvas_->Event_Open();
  // Without a handler nothing calls CreateOffscreen, so only Initialize runs.
  EXPECT_EQ(canvas_->hooks, std::vector<std::string>{"Initialize"});
  ExpectNoPicture();
  EXPECT_TRUE(FilledWith(Painted(), 0, 0, 192, 192, kWhite));
}

TEST_F(OffscreenCanvasTest, KeepsTheFourSmallDepthsAndTakes32ForAnyOther) {
  struct Case {
    std::int32_t asked;
    std::int32_t made;
  };
  // Depths 1, 8, 16, 24 and 32 are kept. Zero, negatives and other values such as 2, 4, 15 and 64
  // all become 32.
  for (Case c : {Case{1, 1}, {8, 8}, {16, 16}, {24, 24}, {32, 32}, {0, 32}, {2, 32}, {4, 32}, {15, 32}, {64, 32},
                 {-8, 32}}) {
    canvas_->CreateOffscreen(c.asked, false);
    EXPECT_EQ(canvas_->ItsDepth, c.made) << "asked " << c.asked;
    EXPECT_EQ(canvas_->OffscreenPicture->Depth(), c.made) << "asked " << c.asked;
  }
}

TEST_F(OffscreenCanvasTest, FixedSizesApplyOnlyWhenBothArePositive) {
  canvas_->ItsFixedWidth = 100;
  canvas_->ItsFixedHeight = 0;
  // Width 100 with height 0 is ignored, and the picture takes the control's 192 by 192.
  canvas_->CreateOffscreen(8, true);
  EXPECT_EQ(canvas_->OffscreenPicture->Width(), 192);
  EXPECT_EQ(canvas_->OffscreenPicture->Height(), 192);

  canvas_->ItsFixedHeight = 100;
  canvas_->CreateOffscreen(8, true);
  EXPECT_EQ(canvas_->ItsWidth, 100);
  EXPECT_EQ(canvas_->OffscreenPicture->Width(), 100);
  EXPECT_EQ(canvas_->OffscreenPicture->Height(), 100);
}

TEST_F(OffscreenCanvasTest, APictureOfAnotherSizePaintsStretchedOverTheWholeControl) {
  canvas_->ItsFixedWidth = 100;
  canvas_->ItsFixedHeight = 100;
  canvas_->CreateOffscreen(8, true);  // red columns 0 to 49
  Ref<Picture> shown = Painted();
  // Column 95 maps to 95 × 100 / 192 ≈ 49.5, truncated to 49, which is still red. Column 97 maps
  // to 50.5, truncated to 50, which is white.
  EXPECT_EQ(PixelOf(shown, 95, 0), kRed);    // from column 49
  EXPECT_EQ(PixelOf(shown, 97, 0), kWhite);  // from column 50
  EXPECT_EQ(PixelOf(shown, 191, 191), kWhite);
  EXPECT_EQ(PixelOf(shown, 0, 191), kRed);
}

TEST_F(OffscreenCanvasTest, APictureThatCannotBeMadeLeavesTheControlWithoutOneAndCallsNoHook) {
  canvas_->CreateOffscreen(8, true);
  canvas_->hooks.clear();
  canvas_->ItsFixedWidth = 100000;
  canvas_->ItsFixedHeight = 100000;
  // A 100000 by 100000 picture cannot be made. The earlier picture is dropped as well, and no hook
  // runs.
  canvas_->CreateOffscreen(8, true);
  EXPECT_TRUE(canvas_->hooks.empty());
  ExpectNoPicture();
  EXPECT_TRUE(FilledWith(Painted(), 0, 0, 192, 192, kWhite));
}

TEST_F(OffscreenCanvasTest, DisposeDropsThePictureThenTellsTheSubclass) {
  canvas_->CreateOffscreen(8, true);
  canvas_->hooks.clear();
  canvas_->DisposeOffscreen();
  EXPECT_EQ(canvas_->hooks, std::vector<std::string>{"OffscreenDisposed"});
  ExpectNoPicture();
  EXPECT_TRUE(FilledWith(Painted(), 0, 0, 192, 192, kWhite));
}

TEST_F(OffscreenCanvasTest, ASecondCreateReplacesThePictureAndRunsTheHooksAgain) {
  canvas_->CreateOffscreen(8, true);
  const Ref<Picture> first = canvas_->OffscreenPicture;
  canvas_->hooks.clear();
  // Initialize and Created do not run again; only the three creation hooks repeat.
  canvas_->CreateOffscreen(24, false);
  EXPECT_NE(canvas_->OffscreenPicture, first);
  EXPECT_EQ(canvas_->ItsDepth, 24);
  EXPECT_FALSE(canvas_->OffscreenGraphics->UseOldRenderer());
  EXPECT_EQ(canvas_->hooks,
            (std::vector<std::string>{"OffscreenCreated", "PaintOffscreen", "RefreshPicture(false)"}));
}

TEST_F(OffscreenCanvasTest, ScaledPositionsTruncateTowardZero) {
  canvas_->ItsFixedWidth = 100;
  canvas_->ItsFixedHeight = 50;
  canvas_->CreateOffscreen(8, true);
  struct Case {
    std::int32_t in;
    std::int32_t x;
    std::int32_t y;
  };
  // Results match v × 100 / 192 for x and v × 50 / 192 for y, truncated toward zero. For example,
  // −2 gives −1.04 for x, so −1, and 191 gives 99.5 and 49.7, so 99 and 49. An input of 192 gives
  // 100 and 50, with no clamping to the picture.
  for (Case c : {Case{0, 0, 0}, {-1, 0, 0}, {-2, -1, 0}, {191, 99, 49}, {96, 50, 25}, {192, 100, 50}}) {
    EXPECT_EQ(canvas_->ScaledPosX(c.in), c.x) << c.in;
    EXPECT_EQ(canvas_->ScaledPosY(c.in), c.y) << c.in;
  }

  canvas_->ItsFixedWidth = 0;
  // With no fixed size the picture has the control's size, so positions pass through unchanged,
  // even outside the control.
  canvas_->CreateOffscreen(8, true);  // the control's own size
  for (std::int32_t v : {-7, 0, 191, 500}) {
    EXPECT_EQ(canvas_->ScaledPosX(v), v);
    EXPECT_EQ(canvas_->ScaledPosY(v), v);
  }
}

TEST_F(OffscreenCanvasTest, ScaledPositionOnAControlWithoutWidthIsZero) {
  canvas_->ItsFixedWidth = 100;
  canvas_->ItsFixedHeight = 100;
  canvas_->CreateOffscreen(8, true);
  // The control shrinks to zero width after the picture is made, and scaled positions then come
  // out 0.
  canvas_->SetBounds(0, 0, 0, 0);
  EXPECT_EQ(canvas_->ScaledPosX(50), 0);
  EXPECT_EQ(canvas_->ScaledPosY(50), 0);
}

TEST_F(OffscreenCanvasTest, PointsInsideAreThoseWithinTheControlsCurrentSize) {
  struct Case {
    std::int32_t x;
    std::int32_t y;
    bool in;
  };
  // Inside is half-open: 0 to 191 on each axis, measured from the control's own corner.
  for (Case c : {Case{0, 0, true}, {191, 191, true}, {192, 0, false}, {-1, 0, false}, {0, 192, false},
                 {0, -1, false}}) {
    EXPECT_EQ(canvas_->IsPointIn(c.x, c.y), c.in) << c.x << "," << c.y;
  }
}

TEST_F(OffscreenCanvasTest, MousePositionIsRelativeToTheControlsTopLeftCorner) {
  test::FakeInput input;
  input.PointerAt(4, 25);
  // The pointer's x of 4 minus the control's left of 10 gives −6; its y of 25 minus the top of 20
  // gives 5.
  EXPECT_EQ(canvas_->GetMouseLocalX(), -6);
  EXPECT_EQ(canvas_->GetMouseLocalY(), 5);
  input.PointerAt(210, 19);
  EXPECT_EQ(canvas_->GetMouseLocalX(), 200);
  EXPECT_EQ(canvas_->GetMouseLocalY(), -1);
}

TEST_F(OffscreenCanvasTest, InAWindowTheHolderMakesThePictureAndTheScreenShowsIt) {
  Ref<Window> window = New<Window>(220, 220, "canvas");
  canvas_->Created.Bind([](OffscreenCanvas& sender) { sender.CreateOffscreen(8, true); });
  window->AddControl(canvas_, "canvas");
  window->Show();
  EXPECT_EQ(canvas_->hooks.front(), "Initialize");
  ASSERT_TRUE(canvas_->RefOffscreenAvail());

  Ref<Picture> screen = seams::GrabWindow(*window);
  // The picture's red half lands at the control's offset: x 10 to 105, y 20 to 211.
  EXPECT_TRUE(FilledWith(screen, 10, 20, 96, 192, kRed));
  EXPECT_TRUE(FilledWith(screen, 106, 20, 96, 192, kWhite));
  window->Close();
}

TEST_F(OffscreenCanvasTest, RefreshNowPaintsBeforeItReturnsAndRefreshLaterDoesNot) {
  Ref<Window> window = New<Window>(220, 220, "canvas");
  int paints = 0;
  struct Counting : ProbeCanvas {
    int* count = nullptr;
    void PaintCanvas(Graphics& g) override {
      ++*count;
      ProbeCanvas::PaintCanvas(g);
    }
  };
  Ref<Counting> counting = New<Counting>();
  counting->count = &paints;
  counting->SetBounds(0, 0, 50, 50);
  counting->Created.Bind([](OffscreenCanvas& sender) { sender.CreateOffscreen(8, true); });
  window->AddControl(counting, "c");
  window->Show();
  // Drains the paints caused by showing the window, so that before is a settled count.
  ProcessPendingEvents();
  const int before = paints;

  counting->RefreshPicture(false);
  // A deferred refresh must not paint before it returns, while an immediate one paints exactly
  // once.
  EXPECT_EQ(paints, before);
  counting->RefreshPicture(true);
  EXPECT_EQ(paints, before + 1);
  window->Close();
}

}  // namespace
}  // namespace mawarin
