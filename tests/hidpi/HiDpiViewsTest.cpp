#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <string>

#include "game/Resources.h"
#include "platform/pictures/MouseCursor.h"
#include "platform/pictures/PicturesSeams.h"
#include "platform/pictures/internal/NativeCursor.h"
#include "platform/pictures/internal/CrispParts.h"
#include "platform/pictures/internal/PictureBits.h"
#include "platform/windows/WindowsSeams.h"
#include "tests/hidpi/ScreenRatio.h"
#include "tests/support/GameViews.h"

// The three game views, built as the main window builds them, with the generated pictures, on
// a screen of the ratio that this run got: 1, 1.5 or 2.
namespace mawarin {
namespace {

using seams::DensePixels;
using test::OnScreen;
using test::ScreenIsDense;
using test::ScreenRatio;

std::string Resource(const std::string& name) { return std::string(MAWARIN_RESOURCES_DIR) + "/" + name; }

const QImage& PixelsOf(const Ref<Picture>& picture) { return picture->Bits().Image(); }

// A history line as the counters draw it, from the pictures of one density: the cleared line,
// then each figure right-aligned from the glyph strip, all in that density's pixels.
Ref<Picture> ExpectedLine(const std::string& suffix, int scale, int turns, int error, int points) {
  const Ref<Picture> line = Picture::Open(Resource("PanelLdPict" + suffix + ".png"));
  const Ref<Picture> strip = Picture::Open(Resource("Digit2Pict" + suffix + ".png"));
  if (!line || !strip) return {};
  const std::int32_t w = strip->Width();
  const std::int32_t h = strip->Height() / 11;
  for (const auto& [value, right] : {std::pair{turns, 15}, std::pair{error, 32}, std::pair{points, 52}}) {
    const std::string text = std::to_string(value);
    std::int32_t x = right * scale - w * static_cast<std::int32_t>(text.size());
    for (const char digit : text) {
      line->Graphics()->DrawPicture(strip, x, 0, w, h, 0, (digit - '0') * h, w, h);
      x += w;
    }
  }
  return line;
}

bool SameRegion(const QImage& shown, int left, int top, const QImage& expected) {
  return shown.copy(left, top, expected.width(), expected.height()) == expected.copy().convertToFormat(shown.format());
}

class HiDpiViews : public test::GameViewsTest {
 protected:
  std::string ResourcesFolder() const override { return MAWARIN_RESOURCES_DIR; }
};

TEST_F(HiDpiViews, EachViewsPictureHasTheScreensDensityAndTheSameLogicalSize) {
  struct View {
    const char* name;
    Ref<Picture> picture;
    std::int32_t width;
    std::int32_t height;
  };
  for (const View& view : {View{"disc", field_->OffscreenPicture, 192, 192},
                           View{"score panel", panel_r_->OffscreenPicture, 80, 152},
                           View{"history panel", panel_l_->OffscreenPicture, 80, 192}}) {
    ASSERT_TRUE(view.picture) << view.name;
    EXPECT_EQ(view.picture->Width(), view.width) << view.name;
    EXPECT_EQ(view.picture->Height(), view.height) << view.name;
    EXPECT_EQ(PixelsOf(view.picture).size(), QSize(view.width, view.height)) << view.name;
    const Ref<Picture> dense = DensePixels(*view.picture);
    if (ScreenIsDense()) {
      ASSERT_TRUE(dense) << view.name;
      EXPECT_EQ(dense->Width(), OnScreen(view.width)) << view.name;
      EXPECT_EQ(dense->Height(), OnScreen(view.height)) << view.name;
    } else {
      EXPECT_FALSE(dense) << view.name;
    }
  }
}

// What the game reads back stays the plain pictures' pixels; what a dense screen shows is made of
// the twins: at ratio 2 as they are, glyph rectangles and all, at exactly twice the coordinates;
// between 1 and 2 the same scaled down smoothly, once.
TEST_F(HiDpiViews, PlainPixelsHoldThePlainPicturesAndDensePixelsTheirTwins) {
  panel_l_->StartLine();
  panel_l_->DisplayLine(16, 13);
  const std::int32_t top = test::ProbePanelL::LineTop(1);

  const Ref<Picture> panel = Picture::Open(Resource("PanelLPict.png"));
  const Ref<Picture> line = ExpectedLine("", 1, 16, 13, 0);
  ASSERT_TRUE(panel && line);
  const QImage& plain = PixelsOf(panel_l_->OffscreenPicture);
  EXPECT_TRUE(SameRegion(plain, 12, top, PixelsOf(line)));
  EXPECT_TRUE(SameRegion(plain, 0, 0, PixelsOf(panel).copy(0, 0, 80, top)));
  for (std::int32_t x = 0; x < 52; ++x) {
    EXPECT_EQ(test::PixelOf(panel_l_->OffscreenPicture, 12 + x, top + 5), test::PixelOf(line, x, 5)) << x;
  }

  const Ref<Picture> dense = DensePixels(*panel_l_->OffscreenPicture);
  if (!ScreenIsDense()) return;
  ASSERT_TRUE(dense);
  const QImage twin_panel = PixelsOf(Picture::Open(Resource("PanelLPict@2x.png")));
  const Ref<Picture> twin_line = ExpectedLine("@2x", 2, 16, 13, 0);
  ASSERT_TRUE(!twin_panel.isNull() && twin_line);
  if (ScreenRatio() == 2.0) {
    EXPECT_TRUE(SameRegion(PixelsOf(dense), 24, 2 * top, PixelsOf(twin_line)));
    EXPECT_TRUE(SameRegion(PixelsOf(dense), 0, 0, twin_panel.copy(0, 0, 160, 2 * top)));
    return;
  }
  const QImage shown = PixelsOf(dense).convertToFormat(QImage::Format_RGB32);
  // The twin scaled smoothly, with the parts that it lists as crisp drawn anew at the ratio.
  auto scaled = [](const std::string& file, int width, int height) {
    const QImage twin(QString::fromStdString(Resource(file)));
    QImage smooth = twin.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                        .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    CrispParts::Read(twin.text(CrispParts::kTextKey)).Draw(smooth, ScreenRatio());
    return smooth.convertToFormat(QImage::Format_RGB32);
  };
  const QImage whole_panel = scaled("PanelLPict@2x.png", OnScreen(80), OnScreen(192));
  EXPECT_EQ(shown.copy(0, 0, OnScreen(80), OnScreen(top)), whole_panel.copy(0, 0, OnScreen(80), OnScreen(top)));
  // The figures are the glyph strip's dense pixels, copied one to one: the "6" of the turns,
  // whose cell ends at x = 15 of the line drawn at (12, top), its rows as far as the line has them.
  const QImage strip = PixelsOf(DensePixels(*Digit2Pict())).convertToFormat(QImage::Format_RGB32);
  const int glyph_top = OnScreen(6 * 11);
  const QRect six(OnScreen(12) + OnScreen(15 - 7), OnScreen(top), OnScreen(15) - OnScreen(15 - 7),
                  std::min(OnScreen(top + 11) - OnScreen(top), OnScreen(7 * 11) - glyph_top));
  EXPECT_EQ(shown.copy(six), strip.copy(0, glyph_top, six.width(), six.height()));
}

// On the screen: the views' dense pixels one to one at every ratio, never scaled as they are
// painted.
TEST_F(HiDpiViews, TheScreenShowsTheViewsAtItsRatio) {
  panel_l_->StartLine();
  panel_l_->DisplayLine(12, 9);
  const QImage shown = PixelsOf(seams::GrabWindow(*window_));
  ASSERT_EQ(shown.size(), QSize(OnScreen(352), OnScreen(192)));
  const QImage history = shown.copy(0, 0, OnScreen(80), OnScreen(192)).convertToFormat(QImage::Format_RGB32);
  const QImage disc = shown.copy(OnScreen(80), 0, OnScreen(192), OnScreen(192)).convertToFormat(QImage::Format_RGB32);
  auto as_shown = [](const Ref<Picture>& view) { return ScreenIsDense() ? DensePixels(*view) : view; };
  const Ref<Picture> history_pixels = as_shown(panel_l_->OffscreenPicture);
  const Ref<Picture> disc_pixels = as_shown(field_->OffscreenPicture);
  EXPECT_EQ(history, PixelsOf(history_pixels).convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(disc, PixelsOf(disc_pixels).convertToFormat(QImage::Format_RGB32));
}

// A cursor comes at the window's ratio, from its twin where there is one, with the hot spot on the
// same point of the drawing.
TEST_F(HiDpiViews, CursorsComeAtTheScreensRatio) {
  const Ref<MouseCursor> cursor = ButtonCursor();
  ASSERT_TRUE(cursor);
  const QCursor shown = NativeCursor(*cursor, ScreenRatio());
  const QPixmap image = shown.pixmap();
  EXPECT_EQ(image.size(), QSize(OnScreen(32), OnScreen(32)));
  EXPECT_DOUBLE_EQ(image.devicePixelRatio(), ScreenRatio());
  EXPECT_EQ(shown.hotSpot(), QPoint(cursor->HotX(), cursor->HotY()));
  const Ref<Picture> dense = DensePixels(*cursor->Image());
  EXPECT_EQ(static_cast<bool>(dense), ScreenIsDense());
  if (ScreenRatio() == 2.0) {
    EXPECT_EQ(image.toImage().convertToFormat(QImage::Format_ARGB32), PixelsOf(dense).convertToFormat(QImage::Format_ARGB32));
  }
}

}  // namespace
}  // namespace mawarin
