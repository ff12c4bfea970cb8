#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <algorithm>
#include <map>
#include <vector>

#include "game/ViewGeometry.h"
#include "platform/pictures/internal/CrispParts.h"
#include "tests/support/ResourceFiles.h"

namespace mawarin {
namespace {

using test::Density;
using test::kDensities;
using test::LoadResourcePicture;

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

// --- Legibility of the history lines, at both densities ---


// Pixels of a figure stand out from the line's ground; the rules between columns do not.
bool IsFigureInk(QRgb p) { return qGray(p) > 110; }

// A history line as the game draws it: the cleared line, then each figure right-aligned on its
// column's right edge from the glyph strip, unerased.
class Line {
 public:
  explicit Line(const Density& density)
      : s_(density.scale), strip_(LoadResourcePicture("Digit2Pict.png", density)), image_(LoadResourcePicture("PanelLdPict.png", density)) {
    if (!image_.isNull()) image_ = image_.copy(0, 0, kLineWidth * s_, kLineHeight * s_);
  }
  bool Ok() const { return !strip_.isNull() && !image_.isNull(); }

  void Draw(int value, int right) {
    const int w = strip_.width();
    const int h = strip_.height() / 11;
    const QString text = QString::number(value);
    int x = right * s_ - w * static_cast<int>(text.size());
    for (const QChar digit : text) {
      for (int y = 0; y < std::min(h, image_.height()); ++y) {
        for (int i = 0; i < w; ++i) image_.setPixel(x + i, y, strip_.pixel(i, digit.digitValue() * h + y));
      }
      x += w;
    }
  }

  // The device columns from `from` to `to` (exclusive) that hold figure ink.
  std::vector<int> InkColumns(int from, int to) const {
    std::vector<int> columns;
    for (int x = from; x < to; ++x) {
      for (int y = 0; y < image_.height(); ++y) {
        if (IsFigureInk(image_.pixel(x, y))) {
          columns.push_back(x);
          break;
        }
      }
    }
    return columns;
  }

  int Scale() const { return s_; }

 private:
  int s_;
  QImage strip_;
  QImage image_;
};

int WidestGap(const std::vector<int>& columns) {
  int widest = 0;
  for (std::size_t i = 1; i < columns.size(); ++i) widest = std::max(widest, columns[i] - columns[i - 1] - 1);
  return widest;
}

// The columns of the cleared line that differ from the glyphs' ground: the rules between the
// figures.
std::vector<int> RuleColumns(const Density& density) {
  const QImage line = LoadResourcePicture("PanelLdPict.png", density);
  const QRgb ground = MostCommonColour(LoadResourcePicture("Digit2Pict.png", density));
  std::vector<int> rules;
  for (int x = 0; x < kLineWidth * density.scale; ++x) {
    if (line.pixel(x, line.height() / 2) != ground) rules.push_back(x);
  }
  return rules;
}

// Two figures side by side, "16" then "13", must read as two numbers: a rule stands between
// every two neighbouring columns, clear of the figures' ink on both sides, and the ink of two
// neighbours lies at least twice as far apart as the digits within any one figure.
TEST(LineFigures, NeighbouringFiguresReadAsSeparateNumbers) {
  struct Pair {
    int left_right;   // right edge of the left column
    int right_right;  // right edge of the right column
    int left_most;    // largest value of each
    int right_most;
  };
  constexpr std::array<Pair, 2> kPairs = {{{15, 32, 99, 16}, {32, 52, 16, 10}}};
  for (const Density& density : kDensities) {
    const int s = density.scale;
    const std::vector<int> rules = RuleColumns(density);
    for (const Pair& pair : kPairs) {
      const int gap_from = pair.left_right * s;
      const int gap_to = (pair.right_right - 14) * s;
      int rules_between = 0;
      for (const int x : rules) rules_between += x >= gap_from && x < gap_to;
      EXPECT_GT(rules_between, 0) << "scale " << s << ": no rule between the columns ending at " << pair.left_right
                                  << " and " << pair.right_right;
      for (int a = 0; a <= pair.left_most; ++a) {
        for (int b = 0; b <= pair.right_most; ++b) {
          Line line(density);
          ASSERT_TRUE(line.Ok());
          line.Draw(a, pair.left_right);
          line.Draw(b, pair.right_right);
          const std::vector<int> left = line.InkColumns(0, gap_from + s);
          const std::vector<int> right = line.InkColumns(gap_to - s, kLineWidth * s);
          ASSERT_FALSE(left.empty());
          ASSERT_FALSE(right.empty());
          const int between = right.front() - left.back() - 1;
          const int within = std::max(WidestGap(left), WidestGap(right));
          EXPECT_GE(between, 2 * within) << "scale " << s << ": " << a << " and " << b;
          for (const int x : rules) {
            if (x < gap_from || x >= gap_to) continue;
            EXPECT_GE(x - left.back() - 1, s) << "scale " << s << ": " << a << " touches the rule";
            EXPECT_GE(right.front() - x - 1, s) << "scale " << s << ": " << b << " touches the rule";
          }
        }
      }
    }
  }
}

// The share of a caption's pixels that are drawn solid, not smudged: of the pixels that differ
// from the ground by more than a sixth of the way to the ink, those that come at least 70% of it.
double SolidShare(const QImage& picture, const QRect& area, QRgb ground, QRgb ink) {
  const double from = qGray(ground);
  const double to = qGray(ink);
  int inked = 0;
  int solid = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const double t = (qGray(picture.pixel(x, y)) - from) / (to - from);
      if (t > 1.0 / 6.0) ++inked;
      if (t >= 0.7) ++solid;
    }
  }
  return inked == 0 ? 0.0 : static_cast<double>(solid) / inked;
}

// Small captions on a screen of ratio 1 are hinted onto the pixel grid: most of their strokes
// come out solid. Smoothed outlines at these sizes give barely one solid pixel in ten.
TEST(PanelCaptions, AreCrispAtOnePixelPerPixel) {
  const QRgb caption = qRgb(0x8e, 0x9a, 0xad);
  const QImage history = LoadResourcePicture("PanelLPict.png");
  const QImage score = LoadResourcePicture("PanelRPict.png");
  ASSERT_FALSE(history.isNull());
  ASSERT_FALSE(score.isNull());
  EXPECT_GE(SolidShare(history, QRect(10, 0, 60, 13), history.pixel(40, 2), caption), 0.4) << "周 誤差 点";
  EXPECT_GE(SolidShare(score, QRect(20, 14, 40, 14), score.pixel(12, 16), caption), 0.4) << "得点";
}

// The grey line number left of each line keeps well clear of any turns figure, and inside the
// display, a pixel of the display's own colour between it and the display's edge. "10" is too wide
// for both that and the clearance of the others: it keeps a pixel clear of the figures.
TEST(HistoryPanel, LineNumbersKeepClearOfTheTurnsFiguresAndInsideTheDisplay) {
  namespace history = view_geometry::history_panel;
  constexpr int kLeastClearance = 4;
  constexpr int kLeastClearanceOfTen = 1;
  for (const Density& density : kDensities) {
    const int s = density.scale;
    const QImage panel = LoadResourcePicture("PanelLPict.png", density);
    const QImage line = LoadResourcePicture("PanelLdPict.png", density);
    ASSERT_FALSE(panel.isNull());
    int turns_ink = kLineWidth * s;
    for (int turns = 0; turns <= 99; ++turns) {
      Line drawn(density);
      drawn.Draw(turns, history::kTurnsRight);
      turns_ink = std::min(turns_ink, drawn.InkColumns(0, history::kTurnsRight * s).front());
    }
    const QRgb display = line.pixel(0, 0);
    // The display's first column where its edge runs straight, on the dotted rule under line 5.
    int display_from = s;
    const int rule_row = (history::LineTop(5) + history::kLineHeight) * s;
    while (display_from < history::kLineLeft * s && panel.pixel(display_from, rule_row) != display) {
      ++display_from;
    }
    for (int n = 1; n <= history::kLines; ++n) {
      const int top = history::LineTop(n) * s;
      int first_ink = -1;
      int number_ink = -1;
      for (int x = display_from; x < history::kLineLeft * s; ++x) {
        for (int y = top + 2 * s; y < top + 9 * s; ++y) {
          if (panel.pixel(x, y) == display) continue;
          if (first_ink < 0) first_ink = x;
          number_ink = x;
        }
      }
      ASSERT_GE(number_ink, 0) << "line " << n << " has no number";
      EXPECT_GE(first_ink - display_from, s) << "scale " << s << ", line " << n << " touches the display's edge";
      const int least = n < history::kLines ? kLeastClearance : kLeastClearanceOfTen;
      EXPECT_GE(history::kLineLeft * s + turns_ink - number_ink - 1, least * s) << "scale " << s << ", line " << n;
    }
  }
}

// The pictures whose twins list parts to be drawn anew at ratios between whole ones.
constexpr const char* kTwinsWithCrispParts[] = {"PanelLPict@2x.png", "PanelLdPict@2x.png", "Digit2Pict@2x.png"};

QImage Twin(const char* file) {
  QImage twin(test::ResourcePath(QString::fromUtf8(file)));
  twin.setDevicePixelRatio(1.0);
  return twin;
}

// Drawn over its twin at twice the pixels, each list gives the twin back pixel for pixel: it holds
// what the picture draws there, and the game draws it as the generator does.
TEST(CrispParts, DrawnAtTwiceThePixelsGiveTheirTwinBack) {
  for (const char* file : kTwinsWithCrispParts) {
    const QImage twin = Twin(file);
    ASSERT_FALSE(twin.isNull()) << file;
    const CrispParts parts = CrispParts::Read(twin.text(CrispParts::kTextKey));
    ASSERT_FALSE(parts.Empty()) << file;
    QImage drawn = twin.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    parts.Draw(drawn, 2.0);
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32), twin.convertToFormat(QImage::Format_RGB32)) << file;
  }
}

// At a ratio between whole ones a clearing takes every device pixel its area touches: each keeps
// a logical pixel around it of its own colour, or of another clearing, so that nothing else of the
// picture lies there. The faintest smoothing of the display's rounded corners comes within a few
// levels of the colour, which no eye tells apart; any line or text differs by scores of them.
TEST(CrispParts, EachClearingHasAPixelOfItsOwnColourAroundIt) {
  for (const char* file : kTwinsWithCrispParts) {
    const QImage twin = Twin(file).convertToFormat(QImage::Format_RGB32);
    std::vector<std::pair<QRect, QRgb>> clearings;
    for (const QString& line : twin.text(CrispParts::kTextKey).split('\n')) {
      const QStringList f = line.split(' ');
      if (f[0] != "clear") continue;
      const QRect area(2 * f[1].toInt(), 2 * f[2].toInt(), 2 * f[3].toInt(), 2 * f[4].toInt());
      clearings.emplace_back(area, QColor(f[5]).rgb());
    }
    ASSERT_FALSE(clearings.empty()) << file;
    for (const auto& [area, colour] : clearings) {
      const QRect ring = area.adjusted(-2, -2, 2, 2) & twin.rect();
      for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x = ring.left(); x <= ring.right(); ++x) {
          const bool cleared = std::any_of(clearings.begin(), clearings.end(),
                                           [&](const auto& other) { return other.first.contains(x, y); });
          if (cleared) continue;
          ASSERT_LE(test::ColourDistance(twin.pixel(x, y), colour), 6)
              << file << " at (" << x << ", " << y << ") of the twin";
        }
      }
    }
  }
}

}  // namespace
}  // namespace mawarin
