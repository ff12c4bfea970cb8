/*
 * Examines the wheel strip and the field mark strip frame by frame at each density in kDensities,
 * with 32 positions per row. MarkDirection and DistinctDirection turn a frame into degrees
 * clockwise from straight up, and DegreesOff compares that with position k's angle. The tests
 * require each arrow and mark to point at its position and at each other. Other tests lay the
 * wheel frames over the field to show that no disc pixel covers a mark pixel. The see-through
 * frames are checked for enclosed white holes, clear corners and light fringes against BackPict,
 * with pure white standing for see-through throughout.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <queue>
#include <string>
#include <vector>

#include "tests/support/ResourceFiles.h"

namespace mawarin {
namespace {

using test::ColourDistance;
using test::IsPureWhite;
using test::Density;
using test::kDensities;
using test::LoadResourcePicture;
using test::Luminance;

// Positions per strip row; one step is 360 / 32 = 11.25 degrees, and position k points at k ×
// 11.25.
constexpr int kPositions = 32;
// Side of a wheel frame at scale 1; drawn at 48,48 in the 192-pixel field, its centre lands at 96,
// the field's centre.
constexpr int kWheelFrame = 96;
// Side of a mark frame at scale 1; drawn at 32,32, its centre also lands at 32 + 64 = 96.
constexpr int kMarkFrame = 128;


// A see-through picture: its frames, where the field draws them, and how many rows it has.
struct SeeThrough {
  const char* file;
  // Side of one frame at scale 1; the tests multiply it by the density's scale.
  int frame;
  // Offset of the frame's top-left corner in the field on both axes, also used to index BackPict
  // under the frame.
  int origin;
  int rows;
};
constexpr std::array<SeeThrough, 2> kSeeThrough = {{
    {"WheelPict.png", kWheelFrame, 48, 2},
    {"FieldMarkPict.png", kMarkFrame, 32, 1},
}};

// Frames lie side by side along x and rows stack along y, so frame k of row r starts at (k × size,
// r × size).
QImage Frame(const QImage& strip, int size, int row, int k) { return strip.copy(k * size, row * size, size, size); }

// The direction of the mark in a frame of the mark ring: the mean position of what is not
// see-through, in degrees clockwise from straight up, and its distance from the centre.
struct Seen {
  double degrees;
  double radius;
};
Seen MarkDirection(const QImage& frame) {
  // Positions are measured from the frame's centre to each pixel's centre, hence the + 0.5 below.
  const double half = frame.width() / 2.0;
  double sx = 0.0;
  double sy = 0.0;
  int count = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (IsPureWhite(frame.pixel(x, y))) continue;
      sx += x + 0.5 - half;
      sy += y + 0.5 - half;
      ++count;
    }
  }
  // A frame showing nothing gives -1 degrees, which the mark test catches with its check for at
  // least 0 before comparing angles.
  if (count == 0) return {-1.0, 0.0};
  const double dx = sx / count;
  const double dy = sy / count;
  // atan2(dx, -dy) gives 0 for a mark straight above the centre (y grows downwards) and 90 for one
  // to the right. Adding 360 before fmod folds -90 into 270.
  return {std::fmod(std::atan2(dx, -dy) * 180.0 / std::numbers::pi + 360.0, 360.0), std::hypot(dx, dy)};
}

// Takes the median of red, green and blue separately with nth_element at the middle index; for an
// even count that is the upper of the two middle values. The result is opaque whatever the
// samples' alpha.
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
  // 720 samples, one every half degree.
  constexpr int kSamples = 720;
  const QPointF centre(frame.width() / 2.0, frame.height() / 2.0);
  std::vector<QRgb> samples;
  for (int i = 0; i < kSamples; ++i) {
    const double a = 2.0 * std::numbers::pi * i / kSamples;
    // sin for x and minus cos for y make sample 0 straight up and angles grow clockwise, the same
    // convention as MarkDirection.
    samples.push_back(frame.pixel(static_cast<int>(std::floor(centre.x() + radius * std::sin(a))),
                                  static_cast<int>(std::floor(centre.y() - radius * std::cos(a)))));
  }
  const QRgb usual = MedianColour(samples);
  double sx = 0.0;
  double sy = 0.0;
  for (int i = 0; i < kSamples; ++i) {
    // The median stands for the usual colour only while the distinct pixels are fewer than half
    // the samples.
    if (ColourDistance(samples[static_cast<std::size_t>(i)], usual) < 120) continue;
    const double a = 2.0 * std::numbers::pi * i / kSamples;
    // Summing unit vectors gives a circular mean, so an arrow spanning 350 to 10 degrees averages
    // to 0, not 180.
    sx += std::sin(a);
    sy += std::cos(a);
  }
  // If no sample stands out, both sums stay zero and the result is 0 degrees.
  return std::fmod(std::atan2(sx, sy) * 180.0 / std::numbers::pi + 360.0, 360.0);
}

double DegreesOff(double degrees, int position) {
  // remainder folds the difference into -180 to 180, so 355 degrees against position 0 counts as 5
  // off, not 355.
  return std::abs(std::remainder(degrees - position * 360.0 / kPositions, 360.0));
}

// Pure-white pixels that cannot be reached from the frame's border through pure white: holes
// through which the background would show inside the shape.
int EnclosedWhitePixels(const QImage& frame) {
  const int w = frame.width();
  const int h = frame.height();
  // Each white pixel connected to the border is marked once and queued once, so the flood ends.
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
  // Breadth-first over the four direct neighbours; white that touches the outside only diagonally
  // counts as enclosed.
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

// An edge pixel is a drawn pixel with a white direct neighbour inside the frame; drawn pixels on
// the frame border with no white neighbour are not edges.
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
      // The limit starts at the background's luminance under this pixel, with BackPict read at the
      // frame's offset in the field.
      double limit = Luminance(back.pixel(origin + x, origin + y));
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const QPoint q(x + dx, y + dy);
          // Only drawn neighbours that are not edges themselves raise the limit, so one fringe
          // pixel cannot excuse another.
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
  for (const Density& density : kDensities) {
    const QImage wheel = LoadResourcePicture("WheelPict.png", density);
    ASSERT_FALSE(wheel.isNull()) << "scale " << density.scale;
    for (int row = 0; row < 2; ++row) {
      for (int k = 0; k < kPositions; ++k) {
        // Frame size and radii scale with the density, so the same circles of the drawing are
        // sampled at each density.
        const QImage frame = Frame(wheel, kWheelFrame * density.scale, row, k);
        // The arrow must point the right way on all three circles, within half a step, 180 / 32 =
        // 5.625 degrees.
        for (const double radius : {18.0, 24.0, 28.0}) {
          const double seen = DistinctDirection(frame, radius * density.scale);
          EXPECT_LT(DegreesOff(seen, k), 180.0 / kPositions) << "scale " << density.scale << ", row " << row
                                                             << ", frame " << k << ", radius " << radius
                                                             << ": arrow at " << seen << " degrees";
        }
      }
    }
  }
}

// The arrow and the mark of the same position point the same way, at both densities, so that a
// stop that looks exact is exact.
TEST(WheelAndFieldMark, ArrowAndMarkOfEachPositionLineUpAtBothDensities) {
  // Half of the per-position tolerance: 5.625 / 2 = 2.8125 degrees.
  constexpr double kTolerance = 180.0 / kPositions / 2.0;
  for (const Density& density : kDensities) {
    const QImage wheel = LoadResourcePicture("WheelPict.png", density);
    const QImage marks = LoadResourcePicture("FieldMarkPict.png", density);
    ASSERT_FALSE(wheel.isNull());
    ASSERT_FALSE(marks.isNull());
    for (int k = 0; k < kPositions; ++k) {
      const double mark = MarkDirection(Frame(marks, kMarkFrame * density.scale, 0, k)).degrees;
      for (int row = 0; row < 2; ++row) {
        const double arrow = DistinctDirection(Frame(wheel, kWheelFrame * density.scale, row, k), 24.0 * density.scale);
        EXPECT_LT(std::abs(std::remainder(arrow - mark, 360.0)), kTolerance)
            << "scale " << density.scale << ", position " << k << ", row " << row << ": arrow at " << arrow
            << " degrees, mark at " << mark;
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
  for (const Density& density : kDensities) {
    const QImage marks = LoadResourcePicture("FieldMarkPict.png", density);
    ASSERT_FALSE(marks.isNull());
    for (int k = 0; k < kPositions; ++k) {
      const Seen seen = MarkDirection(Frame(marks, kMarkFrame * density.scale, 0, k));
      ASSERT_GE(seen.degrees, 0.0) << "frame " << k << " shows nothing";
      EXPECT_LT(DegreesOff(seen.degrees, k), 180.0 / kPositions)
          << "scale " << density.scale << ", frame " << k << " shows its mark at " << seen.degrees << " degrees";
      // The mark's centre of mass must lie beyond the wheel frame's half side (48 at scale 1),
      // which keeps it off the disc, and inside the mark frame's half side (64).
      EXPECT_GT(seen.radius, kWheelFrame * density.scale / 2.0) << "frame " << k << ": the mark lies under the disc";
      EXPECT_LT(seen.radius, kMarkFrame * density.scale / 2.0) << "frame " << k;
    }
  }
}

TEST(WheelAndFieldMark, DiscNeverCoversAnyPartOfTheMark) {
  for (const Density& density : kDensities) {
    const int f = density.scale;
    const QImage wheel = LoadResourcePicture("WheelPict.png", density);
    const QImage marks = LoadResourcePicture("FieldMarkPict.png", density);
    ASSERT_FALSE(wheel.isNull());
    ASSERT_FALSE(marks.isNull());
    // A field-sized map of every pixel any wheel frame of either row draws, placed at 48 × f as
    // the field draws it, so each mark is checked against every pose of the disc.
    const int field = 192 * f;
    std::vector<char> disc(static_cast<std::size_t>(field * field), 0);
    for (int row = 0; row < 2; ++row) {
      for (int k = 0; k < kPositions; ++k) {
        const QImage frame = Frame(wheel, kWheelFrame * f, row, k);
        for (int y = 0; y < frame.height(); ++y) {
          for (int x = 0; x < frame.width(); ++x) {
            if (!IsPureWhite(frame.pixel(x, y))) disc[static_cast<std::size_t>((48 * f + y) * field + 48 * f + x)] = 1;
          }
        }
      }
    }
    for (int k = 0; k < kPositions; ++k) {
      const QImage frame = Frame(marks, kMarkFrame * f, 0, k);
      int hidden = 0;
      for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
          // Mark pixels are placed at 32 × f in the same field coordinates as the disc map.
          if (!IsPureWhite(frame.pixel(x, y)) && disc[static_cast<std::size_t>((32 * f + y) * field + 32 * f + x)] != 0) {
            ++hidden;
          }
        }
      }
      EXPECT_EQ(hidden, 0) << "scale " << f << ", mark frame " << k;
    }
  }
}

TEST(SeeThroughPictures, ShapesHaveNoWhiteHolesAndFrameCornersStayClear) {
  for (const Density& density : kDensities) {
    for (const SeeThrough& picture : kSeeThrough) {
      SCOPED_TRACE(std::string(picture.file) + density.suffix);
      const QImage strip = LoadResourcePicture(picture.file, density);
      ASSERT_FALSE(strip.isNull());
      // The frame side at this density; the corners checked below are its four extreme pixels.
      const int size = picture.frame * density.scale;
      for (int row = 0; row < picture.rows; ++row) {
        for (int k = 0; k < kPositions; ++k) {
          const QImage frame = Frame(strip, size, row, k);
          EXPECT_EQ(EnclosedWhitePixels(frame), 0) << "row " << row << ", frame " << k;
          const int last = size - 1;
          for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
            EXPECT_TRUE(IsPureWhite(frame.pixel(corner))) << "row " << row << ", frame " << k;
          }
        }
      }
    }
  }
}

TEST(SeeThroughPictures, EdgesShowNoLightFringeOverTheBackground) {
  for (const Density& density : kDensities) {
    const QImage back = LoadResourcePicture("BackPict.png", density);
    ASSERT_FALSE(back.isNull());
    for (const SeeThrough& picture : kSeeThrough) {
      SCOPED_TRACE(std::string(picture.file) + density.suffix);
      const QImage strip = LoadResourcePicture(picture.file, density);
      ASSERT_FALSE(strip.isNull());
      for (int row = 0; row < picture.rows; ++row) {
        for (int k = 0; k < kPositions; ++k) {
          // The origin is scaled with the frame, so each frame pixel meets the BackPict pixel it
          // would be drawn over.
          EXPECT_EQ(LightFringePixels(Frame(strip, picture.frame * density.scale, row, k), back,
                                      picture.origin * density.scale),
                    0)
              << "row " << row << ", frame " << k;
        }
      }
    }
  }
}

}  // namespace
}  // namespace mawarin
