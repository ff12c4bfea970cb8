#include <gtest/gtest.h>

#include <QImage>
#include <optional>
#include <vector>

#include "platform/pictures/internal/PictureBits.h"
#include "platform/windows/WindowsSeams.h"
#include "tests/e2e/GameScreen.h"
#include "tests/hidpi/ScreenRatio.h"
#include "tests/support/GameViews.h"

// The reader of the game window's screen against the views painted in process with the built
// pictures, on a screen of the ratio that this run got (1, 1.5 or 2).
namespace mawarin {
namespace {

using test::OnScreen;
using test::ScreenRatio;

class ReadingTheScreen : public test::GameViewsTest {
 protected:
  std::string ResourcesFolder() const override { return MAWARIN_RESOURCES_DIR; }

  void SetUp() override {
    GameViewsTest::SetUp();
    Ticks(10);  // past the panel's warm-up, which shows the counters
  }

  // The score and the record as the panel paints them at its next tick.
  void ShowFigures(int score, int record) {
    panel_r_->ItsScoreCounter->SetValue(score, false);
    panel_r_->SetRecord(record);
    Tick();
  }

  // The content as a screen shows it whose window puts the program's pixels `shift` device rows
  // below the content's top (the rows left over black).
  harness::ScreenImage Content(int shift) {
    const QImage shown = seams::GrabWindow(*window_)->Bits().Image();
    std::vector<harness::Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(shown.width() * shown.height()));
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        const int from = y - shift;
        const QRgb p = from >= 0 && from < shown.height() ? shown.pixel(x, from) : qRgb(0, 0, 0);
        pixels.push_back({qRed(p), qGreen(p), qBlue(p)});
      }
    }
    return harness::ScreenImage({0, 0, shown.width(), shown.height()}, std::move(pixels));
  }

  // Where the content's top may fall: between two device rows at ratio 1.5, the program's rows a
  // row below or above it.
  static std::vector<int> Shifts() {
    return ScreenRatio() == 1.5 ? std::vector<int>{0, -1, 1} : std::vector<int>{0};
  }

  e2e::GameScreen screen_{MAWARIN_RESOURCES_DIR, ScreenRatio()};
};

TEST_F(ReadingTheScreen, EveryScoreAndRecordIsRead) {
  ASSERT_TRUE(screen_.Ok());
  for (int value = 0; value <= 100; ++value) {
    ShowFigures(value, 100 - value);
    for (const int shift : Shifts()) {
      screen_.Show(Content(shift));
      EXPECT_EQ(screen_.Figure(30), value) << "shift " << shift;
      EXPECT_EQ(screen_.Figure(70), 100 - value) << "shift " << shift;
    }
  }
}

// A figure that the screen does not show exactly as the program paints it is not read: one device
// pixel of another colour in a glyph, or the figure shown a row off where none can be.
TEST_F(ReadingTheScreen, AFigureNotShownExactlyIsNotRead) {
  ASSERT_TRUE(screen_.Ok());
  ShowFigures(47, 8);
  screen_.Show(Content(0));
  ASSERT_EQ(screen_.Figure(30), 47);
  ASSERT_EQ(screen_.Figure(70), 8);

  // The middle of the "4" of the score (its glyph spans 26..40 logically) given another colour.
  const harness::ScreenImage intact = Content(0);
  std::vector<harness::Rgb> pixels;
  for (int y = 0; y < intact.Height(); ++y) {
    for (int x = 0; x < intact.Width(); ++x) pixels.push_back(intact.At(x, y));
  }
  const int x = OnScreen(272 + 33);
  const int y = OnScreen(30 + 10);
  harness::Rgb& changed = pixels[static_cast<std::size_t>(y * intact.Width() + x)];
  auto other = [](int c) { return c < 128 ? 255 : 0; };
  changed = {other(changed.r), other(changed.g), other(changed.b)};
  screen_.Show(harness::ScreenImage(intact.Area(), std::move(pixels)));
  EXPECT_EQ(screen_.Figure(30), std::nullopt);
  EXPECT_EQ(screen_.Figure(70), 8);

  const int off = ScreenRatio() == 1.5 ? 2 : 1;
  screen_.Show(Content(off));
  EXPECT_EQ(screen_.Figure(30), std::nullopt);
  EXPECT_EQ(screen_.Figure(70), std::nullopt);
}

}  // namespace
}  // namespace mawarin
