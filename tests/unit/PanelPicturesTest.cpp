#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "tests/support/ResourceFiles.h"

namespace mawarin {
namespace {

using testing::LoadResourcePicture;

// Where the game draws the figures: score and record centred on x = 40, tops at 30 and 70,
// one to three glyphs, after the patch at (15, 15); a history line is 52 × 11 with two-glyph
// figures ending at x = 15, 32 and 52.
constexpr int kCounterCentre = 40;
constexpr std::array kCounterTops = {30, 70};
constexpr QPoint kPatchAt(15, 15);
constexpr std::array kColumnRights = {15, 32, 52};
constexpr int kLineWidth = 52;
constexpr int kLineHeight = 11;

struct Strip {
  QImage image;
  int glyph_width = 0;
  int glyph_height = 0;
  QRgb ground = 0;

  QImage Glyph(int k) const { return image.copy(0, k * glyph_height, glyph_width, glyph_height); }
};

QRgb MostCommonColour(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  }
  QRgb best = 0;
  int most = -1;
  for (const auto& [colour, n] : counts) {
    if (n > most) {
      most = n;
      best = colour;
    }
  }
  return best;
}

Strip ReadStrip(const char* file) {
  Strip strip;
  strip.image = LoadResourcePicture(file);
  if (strip.image.isNull()) return strip;
  strip.glyph_width = strip.image.width();
  strip.glyph_height = strip.image.height() / 11;
  strip.ground = MostCommonColour(strip.image);
  return strip;
}

std::vector<QRect> ScoreGlyphAreas(const Strip& digits, int top) {
  std::vector<QRect> areas;
  for (int n = 1; n <= 3; ++n) {
    const int width = n * digits.glyph_width;
    const int left = static_cast<int>(std::floor(kCounterCentre - width / 2.0));
    areas.push_back(QRect(left, top, width, digits.glyph_height));
  }
  return areas;
}

int PixelsNotOfColour(const QImage& image, const QRect& area, QRgb colour) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixel(x, y) != colour) ++count;
    }
  }
  return count;
}

// The score panel as the game shows it before drawing the figures.
QImage PatchedScorePanel() {
  QImage panel = LoadResourcePicture("PanelRPict.png");
  const QImage patch = LoadResourcePicture("PanelRdPict.png");
  if (panel.isNull() || patch.isNull()) return {};
  for (int y = 0; y < patch.height(); ++y) {
    for (int x = 0; x < patch.width(); ++x) {
      if (panel.rect().contains(kPatchAt.x() + x, kPatchAt.y() + y)) {
        panel.setPixel(kPatchAt.x() + x, kPatchAt.y() + y, patch.pixel(x, y));
      }
    }
  }
  return panel;
}

TEST(DigitStrips, HoldElevenDistinctGlyphsAndNoSpareRows) {
  for (const char* file : {"Digit1Pict.png", "Digit2Pict.png"}) {
    SCOPED_TRACE(file);
    const Strip digits = ReadStrip(file);
    ASSERT_FALSE(digits.image.isNull());
    ASSERT_GT(digits.glyph_height, 0);
    EXPECT_EQ(digits.image.height(), 11 * digits.glyph_height);
    for (int a = 0; a < 11; ++a) {
      for (int b = a + 1; b < 11; ++b) EXPECT_NE(digits.Glyph(a), digits.Glyph(b)) << "glyphs " << a << " and " << b;
    }
  }
}

TEST(ScoreFigures, EveryScoreAndRecordFitsUnderThePatchWithoutTouchingEachOther) {
  const Strip digits = ReadStrip("Digit1Pict.png");
  const QImage patch = LoadResourcePicture("PanelRdPict.png");
  const QImage panel = LoadResourcePicture("PanelRPict.png");
  ASSERT_FALSE(digits.image.isNull());
  ASSERT_FALSE(patch.isNull());
  ASSERT_FALSE(panel.isNull());
  const QRect patch_area(kPatchAt, patch.size());
  EXPECT_TRUE(panel.rect().contains(patch_area));
  for (const QRect& score : ScoreGlyphAreas(digits, kCounterTops[0])) {
    for (const QRect& record : ScoreGlyphAreas(digits, kCounterTops[1])) EXPECT_FALSE(score.intersects(record));
  }
  for (const int top : kCounterTops) {
    for (const QRect& area : ScoreGlyphAreas(digits, top)) {
      EXPECT_TRUE(patch_area.contains(area)) << "glyphs at " << area.x() << "," << area.y() << " width " << area.width();
    }
  }
}

TEST(ScoreFigures, GlyphGroundMatchesThePanelWhereverTheyLand) {
  const Strip digits = ReadStrip("Digit1Pict.png");
  const QImage shown = PatchedScorePanel();
  ASSERT_FALSE(digits.image.isNull());
  ASSERT_FALSE(shown.isNull());
  for (const int top : kCounterTops) {
    for (const QRect& area : ScoreGlyphAreas(digits, top)) {
      EXPECT_EQ(PixelsNotOfColour(shown, area, digits.ground), 0) << "glyph area at y " << top;
    }
  }
}

TEST(ScorePatch, ShowsThePanelBackgroundWhereItIsDrawn) {
  const QImage patch = LoadResourcePicture("PanelRdPict.png");
  const QImage panel = LoadResourcePicture("PanelRPict.png");
  ASSERT_FALSE(patch.isNull());
  ASSERT_FALSE(panel.isNull());
  EXPECT_EQ(patch, panel.copy(QRect(kPatchAt, patch.size())));
}

TEST(LineFigures, ThreeTwoGlyphColumnsFitTheLineApart) {
  const Strip digits = ReadStrip("Digit2Pict.png");
  ASSERT_FALSE(digits.image.isNull());
  EXPECT_LE(digits.glyph_height, kLineHeight);
  std::vector<QRect> columns;
  for (const int right : kColumnRights) {
    const QRect column(right - 2 * digits.glyph_width, 0, 2 * digits.glyph_width, digits.glyph_height);
    EXPECT_TRUE(QRect(0, 0, kLineWidth, kLineHeight).contains(column)) << "column ending at " << right;
    for (const QRect& other : columns) EXPECT_FALSE(column.intersects(other)) << "column ending at " << right;
    columns.push_back(column);
  }
}

TEST(LineFigures, GlyphGroundMatchesTheClearedLine) {
  const Strip digits = ReadStrip("Digit2Pict.png");
  const QImage line = LoadResourcePicture("PanelLdPict.png");
  ASSERT_FALSE(digits.image.isNull());
  ASSERT_FALSE(line.isNull());
  ASSERT_GE(line.width(), kLineWidth);
  ASSERT_GE(line.height(), kLineHeight);
  for (const int right : kColumnRights) {
    const QRect column(right - 2 * digits.glyph_width, 0, 2 * digits.glyph_width, std::min(digits.glyph_height, kLineHeight));
    EXPECT_EQ(PixelsNotOfColour(line, column, digits.ground), 0) << "column ending at " << right;
  }
}

TEST(HistoryPanel, ClearedLineMatchesThePanelOnEveryLine) {
  const QImage panel = LoadResourcePicture("PanelLPict.png");
  const QImage line = LoadResourcePicture("PanelLdPict.png");
  ASSERT_FALSE(panel.isNull());
  ASSERT_FALSE(line.isNull());
  const QImage cleared = line.copy(0, 0, kLineWidth, kLineHeight);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(panel.copy(12, 3 + 12 * n, kLineWidth, kLineHeight), cleared) << "line " << n;
}

TEST(LineMarker, LiesWithinTheLineThatLaterCoversIt) {
  const QImage marker = LoadResourcePicture("StartPict.png");
  ASSERT_FALSE(marker.isNull());
  // Drawn at (14, y); the finished line covers (12, y) to (63, y + 10).
  EXPECT_LE(14 + marker.width(), 12 + kLineWidth);
  EXPECT_LE(marker.height(), kLineHeight);
  EXPECT_GT(PixelsNotOfColour(marker, marker.rect(), marker.pixel(0, 0)), 0) << "the marker is blank";
}

}  // namespace
}  // namespace mawarin
