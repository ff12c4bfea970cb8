#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/pictures/internal/CrispParts.h"
#include "platform/pictures/internal/PictureBits.h"

// The parts that a twin lists as crisp, drawn anew over it at a fractional screen ratio.
namespace mawarin {
namespace {

constexpr QRgb kBlack = 0xff000000u;

// Ratios that desktops offer, and some that only a DPI setting gives (Xft.dpi 106, 125, 240).
constexpr double kRatios[] = {1.0, 1.1, 1.25, 106.0 / 96.0, 125.0 / 96.0, 1.5, 1.75, 2.0, 2.5};

int LineWidth(double ratio) { return std::max(1, OnDevice(1, ratio)); }

QImage Blank(int logical_width, int logical_height, double ratio) {
  QImage image(OnDevice(QSize(logical_width, logical_height), ratio), QImage::Format_ARGB32_Premultiplied);
  image.fill(kBlack);
  return image;
}

// The pixels of that colour, as the rectangles of rows and columns they cover.
QRect Bounds(const QImage& image, QRgb colour) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == colour) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

int Count(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
  }
  return count;
}

TEST(CrispParts, ReadsEachKindOfPartAndNothingOfAListWithALineItCannotRead) {
  struct Case {
    const char* line;
    bool readable;
  };
  const Case cases[] = {
      {"clear 0 0 7 121 #13171f", true},
      {"rule 28 15 1 119 #232935", true},
      {"rule 2 15 30 1 #232935", true},
      {"dots 5 14 71 #2a313e", true},
      {"text 2 2 76 10 20 7 centre 10 regular #8e9aad 誤差", true},
      {"text 0 11 7 11 0 21 baseline 12 bold #d9e0ea 1", true},
      {"text 4 14 8 7 8.5 20 right-bottom 7 regular #4e596c 9", true},
      {"text 4 14 8 7 4 20 left-bottom 7 regular #4e596c 1 0", true},
      {"clear 0 0 0 5 #000000", false},        // nothing to clear
      {"clear 1 2 3 #000000", false},          // a field short
      {"rule 1 1 2 2 #000000", false},         // thicker than a pixel both ways
      {"dots 5 14 71 red", false},             // a colour by name
      {"dots 5 14 71 #2a313", false},          // a digit short
      {"dots 5 x 71 #2a313e", false},          // not a number
      {"text 2 2 76 10 20 7 middle 10 regular #8e9aad 周", false},
      {"text 2 2 76 10 20 7 centre 0 regular #8e9aad 周", false},
      {"text 2 2 76 10 20 7 centre 10 heavy #8e9aad 周", false},
      {"text 2 2 76 10 20 7 centre 10 regular #8e9aad", false},  // no text
      {"circle 1 2 3 #000000", false},
  };
  for (const Case& c : cases) {
    const QString line = QString::fromUtf8(c.line);
    EXPECT_EQ(!CrispParts::Read(line).Empty(), c.readable) << c.line;
    EXPECT_EQ(!CrispParts::Read("clear 0 0 1 1 #000000\n" + line).Empty(), c.readable) << c.line;
  }
  EXPECT_TRUE(CrispParts::Read("").Empty());
}

// Whatever the ratio, dots and rules are one logical pixel rounded to whole device pixels, and the
// dots keep one spacing: as many device pixels between them as they are wide.
TEST(CrispParts, DotsAndRulesLieOnWholeDevicePixelsAtEveryRatio) {
  const CrispParts parts = CrispParts::Read(
      "dots 3 5 30 #ff0000\n"
      "rule 20 8 1 10 #00ff00\n"
      "rule 2 2 30 1 #0000ff");
  ASSERT_FALSE(parts.Empty());
  for (const double ratio : kRatios) {
    QImage image = Blank(40, 20, ratio);
    parts.Draw(image, ratio);
    const int line = LineWidth(ratio);

    const QRect dots = Bounds(image, 0xffff0000u);
    EXPECT_EQ(dots.top(), OnDevice(5, ratio)) << ratio;
    EXPECT_EQ(dots.height(), line) << ratio;
    EXPECT_EQ(dots.left(), OnDevice(3, ratio)) << ratio;
    EXPECT_LE(dots.right(), OnDevice(33, ratio) - 1) << ratio;
    for (int y = dots.top(); y <= dots.bottom(); ++y) {
      for (int x = dots.left(); x <= dots.right(); ++x) {
        const bool in_dot = (x - dots.left()) % (2 * line) < line;
        EXPECT_EQ(image.pixel(x, y), in_dot ? 0xffff0000u : kBlack) << ratio << " at " << x << ", " << y;
      }
    }

    EXPECT_EQ(Bounds(image, 0xff00ff00u),
              QRect(OnDevice(20, ratio), OnDevice(8, ratio), line, OnDevice(18, ratio) - OnDevice(8, ratio)))
        << ratio;
    EXPECT_EQ(Count(image, 0xff00ff00u), line * (OnDevice(18, ratio) - OnDevice(8, ratio))) << ratio;
    EXPECT_EQ(Bounds(image, 0xff0000ffu),
              QRect(OnDevice(2, ratio), OnDevice(2, ratio), OnDevice(32, ratio) - OnDevice(2, ratio), line))
        << ratio;
  }
}

// A clearing takes every device pixel that its area touches, even in part: what the scaled twin
// smudged into them goes.
TEST(CrispParts, AClearingTakesEveryDevicePixelItsAreaTouches) {
  const CrispParts parts = CrispParts::Read("clear 1 1 3 3 #ffffff");
  for (const double ratio : kRatios) {
    QImage image = Blank(6, 6, ratio);
    parts.Draw(image, ratio);
    const int from = static_cast<int>(std::floor(ratio));
    const int to = static_cast<int>(std::ceil(4 * ratio));
    EXPECT_EQ(Bounds(image, 0xffffffffu), QRect(from, from, to - from, to - from)) << ratio;
    EXPECT_EQ(Count(image, 0xffffffffu), (to - from) * (to - from)) << ratio;
  }
}

// A text keeps its place from its box's corner on the device pixels: the same glyph in cells that
// start at different fractions of a device pixel comes out the same, pixel for pixel, as the
// figure counters rely on when they copy a cell. Nothing of it leaves its box.
TEST(CrispParts, ATextKeepsItsPlaceFromItsBoxAndStaysInIt) {
  const CrispParts parts = CrispParts::Read(
      "text 0 0 7 11 0 10 baseline 12 regular #ffffff 6\n"
      "text 0 11 7 11 0 21 baseline 12 regular #ffffff 6\n"
      "text 0 22 7 11 0 32 baseline 12 regular #ffffff 6");
  ASSERT_FALSE(parts.Empty());
  for (const double ratio : kRatios) {
    QImage image = Blank(7, 33, ratio);
    parts.Draw(image, ratio);
    std::vector<QImage> cells;
    for (int cell = 0; cell < 3; ++cell) {
      const QRect box = OnDevice(QRect(0, 11 * cell, 7, 11), ratio);
      cells.push_back(image.copy(box.x(), box.y(), box.width(), OnDevice(11, ratio) - 1));
    }
    EXPECT_NE(Count(cells[0], kBlack), cells[0].width() * cells[0].height()) << ratio << ": no glyph";
    EXPECT_EQ(cells[1], cells[0]) << ratio;
    EXPECT_EQ(cells[2], cells[0]) << ratio;
  }
  // A wide text in a narrow box is cut at its edges.
  QImage image = Blank(20, 12, 1.75);
  CrispParts::Read("text 5 0 4 12 7 6 centre 12 regular #ffffff 誤差").Draw(image, 1.75);
  const QRect box = OnDevice(QRect(5, 0, 4, 12), 1.75);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!box.contains(x, y)) {
        ASSERT_EQ(image.pixel(x, y), kBlack) << x << ", " << y;
      }
    }
  }
  EXPECT_GT(image.width() * image.height() - Count(image, kBlack), 0);
}

// The centre of a centred text's ink is on its anchor, within a device pixel.
TEST(CrispParts, ACentredTextHasItsInkCentredOnItsAnchor) {
  for (const double ratio : kRatios) {
    QImage image = Blank(40, 14, ratio);
    CrispParts::Read("text 0 0 40 14 20 7 centre 10 regular #ffffff 誤差").Draw(image, ratio);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != kBlack) ink |= QRect(x, y, 1, 1);
      }
    }
    ASSERT_FALSE(ink.isEmpty()) << ratio;
    const QPointF centre = QRectF(ink).center();
    EXPECT_NEAR(centre.x(), 20 * ratio, 1.0) << ratio;
    EXPECT_NEAR(centre.y(), 7 * ratio, 1.0) << ratio;
  }
}

}  // namespace
}  // namespace mawarin
