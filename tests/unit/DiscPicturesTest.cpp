#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <queue>
#include <vector>

#include "tests/support/ResourceFiles.h"

namespace mawarin {
namespace {

using testing::ColourDistance;
using testing::IsPureWhite;
using testing::LoadResourcePicture;
using testing::Luminance;

constexpr int kPositions = 32;
constexpr int kWheelFrame = 96;
constexpr int kMarkFrame = 128;

// A see-through picture: its frames, where the field draws them, and how many rows it has.
struct SeeThrough {
  const char* file;
  int frame;
  int origin;
  int rows;
};
constexpr std::array<SeeThrough, 2> kSeeThrough = {{
    {"WheelPict.png", kWheelFrame, 48, 2},
    {"FieldMarkPict.png", kMarkFrame, 32, 1},
}};

QImage Frame(const QImage& strip, int size, int row, int k) { return strip.copy(k * size, row * size, size, size); }

QRgb MedianColour(std::vector<QRgb> samples) {
  const auto channel = [&](int shift) {
    std::vector<int> values;
    for (QRgb p : samples) values.push_back(static_cast<int>((p >> shift) & 0xffU));
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  return qRgb(channel(16), channel(8), channel(0));
}

// Degrees clockwise from straight up of what stands out on the circle of this radius around the
// frame's centre: the mean direction of the pixels that differ strongly from the usual colour
// there. On the disc that is the arrow, outline and all.
double DistinctDirection(const QImage& frame, double radius) {
  constexpr int kSamples = 720;
  const QPointF centre(frame.width() / 2.0, frame.height() / 2.0);
  std::vector<QRgb> samples;
  for (int i = 0; i < kSamples; ++i) {
    const double a = 2.0 * std::numbers::pi * i / kSamples;
    samples.push_back(frame.pixel(static_cast<int>(std::floor(centre.x() + radius * std::sin(a))),
                                  static_cast<int>(std::floor(centre.y() - radius * std::cos(a)))));
  }
  const QRgb usual = MedianColour(samples);
  double sx = 0.0;
  double sy = 0.0;
  for (int i = 0; i < kSamples; ++i) {
    if (ColourDistance(samples[static_cast<std::size_t>(i)], usual) < 120) continue;
    const double a = 2.0 * std::numbers::pi * i / kSamples;
    sx += std::sin(a);
    sy += std::cos(a);
  }
  return std::fmod(std::atan2(sx, sy) * 180.0 / std::numbers::pi + 360.0, 360.0);
}

double DegreesOff(double degrees, int position) {
  return std::abs(std::remainder(degrees - position * 360.0 / kPositions, 360.0));
}

// Pure-white pixels that cannot be reached from the frame's border through pure white: holes
// through which the background would show inside the shape.
int EnclosedWhitePixels(const QImage& frame) {
  const int w = frame.width();
  const int h = frame.height();
  std::vector<char> reached(static_cast<std::size_t>(w * h), 0);
  std::queue<QPoint> open;
  const auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    char& r = reached[static_cast<std::size_t>(y * w + x)];
    if (r != 0 || !IsPureWhite(frame.pixel(x, y))) return;
    r = 1;
    open.push(QPoint(x, y));
  };
  for (int x = 0; x < w; ++x) {
    visit(x, 0);
    visit(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    visit(0, y);
    visit(w - 1, y);
  }
  while (!open.empty()) {
    const QPoint p = open.front();
    open.pop();
    visit(p.x() + 1, p.y());
    visit(p.x() - 1, p.y());
    visit(p.x(), p.y() + 1);
    visit(p.x(), p.y() - 1);
  }
  int holes = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (IsPureWhite(frame.pixel(x, y)) && reached[static_cast<std::size_t>(y * w + x)] == 0) ++holes;
    }
  }
  return holes;
}

bool IsEdge(const QImage& frame, int x, int y) {
  if (IsPureWhite(frame.pixel(x, y))) return false;
  for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
    const QPoint q(x + d.x(), y + d.y());
    if (frame.rect().contains(q) && IsPureWhite(frame.pixel(q))) return true;
  }
  return false;
}

// Edge pixels that are lighter than both the background they lie on and the shape they
// border: the halo left by smoothing an edge against white.
int LightFringePixels(const QImage& frame, const QImage& back, int origin) {
  constexpr double kTolerance = 10.0;
  int fringe = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (!IsEdge(frame, x, y)) continue;
      double limit = Luminance(back.pixel(origin + x, origin + y));
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const QPoint q(x + dx, y + dy);
          if (!frame.rect().contains(q) || IsPureWhite(frame.pixel(q)) || IsEdge(frame, q.x(), q.y())) continue;
          limit = std::max(limit, Luminance(frame.pixel(q)));
        }
      }
      if (Luminance(frame.pixel(x, y)) > limit + kTolerance) ++fringe;
    }
  }
  return fringe;
}

TEST(WheelPict, ArrowPointsAtItsPositionInEveryFrameOfBothRows) {
  const QImage wheel = LoadResourcePicture("WheelPict.png");
  ASSERT_FALSE(wheel.isNull());
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < kPositions; ++k) {
      const QImage frame = Frame(wheel, kWheelFrame, row, k);
      for (const double radius : {18.0, 24.0, 28.0}) {
        const double seen = DistinctDirection(frame, radius);
        EXPECT_LT(DegreesOff(seen, k), 180.0 / kPositions)
            << "row " << row << ", frame " << k << ", radius " << radius << ": arrow at " << seen << " degrees";
      }
    }
  }
}

TEST(WheelPict, BottomRowLooksDifferentFromTheTopRow) {
  const QImage wheel = LoadResourcePicture("WheelPict.png");
  ASSERT_FALSE(wheel.isNull());
  for (int k = 0; k < kPositions; ++k) {
    EXPECT_NE(Frame(wheel, kWheelFrame, 0, k), Frame(wheel, kWheelFrame, 1, k)) << "frame " << k;
  }
}

TEST(FieldMarkPict, MarkStandsOnTheRingAtItsPosition) {
  const QImage marks = LoadResourcePicture("FieldMarkPict.png");
  ASSERT_FALSE(marks.isNull());
  for (int k = 0; k < kPositions; ++k) {
    const QImage frame = Frame(marks, kMarkFrame, 0, k);
    double sx = 0.0;
    double sy = 0.0;
    int count = 0;
    for (int y = 0; y < kMarkFrame; ++y) {
      for (int x = 0; x < kMarkFrame; ++x) {
        if (IsPureWhite(frame.pixel(x, y))) continue;
        sx += x + 0.5 - kMarkFrame / 2.0;
        sy += y + 0.5 - kMarkFrame / 2.0;
        ++count;
      }
    }
    ASSERT_GT(count, 0) << "frame " << k << " shows nothing";
    const double dx = sx / count;
    const double dy = sy / count;
    // Degrees clockwise from straight up.
    const double degrees = std::fmod(std::atan2(dx, -dy) * 180.0 / std::numbers::pi + 360.0, 360.0);
    EXPECT_LT(DegreesOff(degrees, k), 180.0 / kPositions) << "frame " << k << " shows its mark at " << degrees << " degrees";
    const double radius = std::hypot(dx, dy);
    EXPECT_GT(radius, kWheelFrame / 2.0) << "frame " << k << ": the mark lies under the disc";
    EXPECT_LT(radius, kMarkFrame / 2.0) << "frame " << k;
  }
}

TEST(WheelAndFieldMark, DiscNeverCoversAnyPartOfTheMark) {
  const QImage wheel = LoadResourcePicture("WheelPict.png");
  const QImage marks = LoadResourcePicture("FieldMarkPict.png");
  ASSERT_FALSE(wheel.isNull());
  ASSERT_FALSE(marks.isNull());
  constexpr int kField = 192;
  std::vector<char> disc(kField * kField, 0);
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < kPositions; ++k) {
      const QImage frame = Frame(wheel, kWheelFrame, row, k);
      for (int y = 0; y < kWheelFrame; ++y) {
        for (int x = 0; x < kWheelFrame; ++x) {
          if (!IsPureWhite(frame.pixel(x, y))) disc[static_cast<std::size_t>((48 + y) * kField + 48 + x)] = 1;
        }
      }
    }
  }
  for (int k = 0; k < kPositions; ++k) {
    const QImage frame = Frame(marks, kMarkFrame, 0, k);
    int hidden = 0;
    for (int y = 0; y < kMarkFrame; ++y) {
      for (int x = 0; x < kMarkFrame; ++x) {
        if (!IsPureWhite(frame.pixel(x, y)) && disc[static_cast<std::size_t>((32 + y) * kField + 32 + x)] != 0) ++hidden;
      }
    }
    EXPECT_EQ(hidden, 0) << "mark frame " << k;
  }
}

TEST(SeeThroughPictures, ShapesHaveNoWhiteHolesAndFrameCornersStayClear) {
  for (const SeeThrough& picture : kSeeThrough) {
    SCOPED_TRACE(picture.file);
    const QImage strip = LoadResourcePicture(picture.file);
    ASSERT_FALSE(strip.isNull());
    for (int row = 0; row < picture.rows; ++row) {
      for (int k = 0; k < kPositions; ++k) {
        const QImage frame = Frame(strip, picture.frame, row, k);
        EXPECT_EQ(EnclosedWhitePixels(frame), 0) << "row " << row << ", frame " << k;
        const int last = picture.frame - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
          EXPECT_TRUE(IsPureWhite(frame.pixel(corner))) << "row " << row << ", frame " << k;
        }
      }
    }
  }
}

TEST(SeeThroughPictures, EdgesShowNoLightFringeOverTheBackground) {
  const QImage back = LoadResourcePicture("BackPict.png");
  ASSERT_FALSE(back.isNull());
  for (const SeeThrough& picture : kSeeThrough) {
    SCOPED_TRACE(picture.file);
    const QImage strip = LoadResourcePicture(picture.file);
    ASSERT_FALSE(strip.isNull());
    for (int row = 0; row < picture.rows; ++row) {
      for (int k = 0; k < kPositions; ++k) {
        EXPECT_EQ(LightFringePixels(Frame(strip, picture.frame, row, k), back, picture.origin), 0)
            << "row " << row << ", frame " << k;
      }
    }
  }
}

}  // namespace
}  // namespace mawarin
