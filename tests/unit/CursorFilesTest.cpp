/*
 * Loads the three numbered cursor pictures through the test resource path and checks each one. It
 * must decode with an alpha channel and carry a "HotSpot" text entry of the form x,y that lies
 * inside the image. It must mix clear and drawn pixels and have a fully opaque pixel next to the
 * hot spot. A second test compares the pictures pairwise so that no two are equal.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <vector>

#include "tests/support/ResourceFiles.h"

namespace mawarin {
namespace {

struct CursorFile {
  QImage image;
  QString hot_spot;
};

CursorFile ReadCursor(int number) {
  CursorFile cursor;
  cursor.image = QImage(test::ResourcePath(QString("Cursor%1.png").arg(number)));
  // An image without that key gives an empty string, which the pattern in the test rejects, so a
  // missing hot spot fails there.
  cursor.hot_spot = cursor.image.text("HotSpot");
  return cursor;
}

TEST(CursorFiles, EachNumberHasAnImageWithItsHotSpotOnThePointer) {
  for (const int number : {168, 169, 170}) {
    SCOPED_TRACE(number);
    const CursorFile cursor = ReadCursor(number);
    ASSERT_FALSE(cursor.image.isNull()) << "missing or unreadable";
    ASSERT_TRUE(cursor.image.hasAlphaChannel());
    const QImage image = cursor.image.convertToFormat(QImage::Format_ARGB32);

    const QRegularExpressionMatch match = QRegularExpression("^(\\d+),(\\d+)$").match(cursor.hot_spot);
    ASSERT_TRUE(match.hasMatch()) << "hot spot \"" << cursor.hot_spot.toStdString() << "\"";
    const QPoint hot(match.captured(1).toInt(), match.captured(2).toInt());
    ASSERT_TRUE(image.rect().contains(hot));

    int clear = 0;
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) (qAlpha(image.pixel(x, y)) == 0 ? clear : drawn) += 1;
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(drawn, 0);

    bool drawn_at_hot_spot = false;
    // The 3 × 3 block around the hot spot lets it sit one pixel off the drawing. contains() drops
    // points outside the image, so a hot spot at (0,0) checks only (0,0), (1,0), (0,1) and (1,1).
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const QPoint p = hot + QPoint(dx, dy);
        if (image.rect().contains(p) && qAlpha(image.pixel(p)) == 255) drawn_at_hot_spot = true;
      }
    }
    EXPECT_TRUE(drawn_at_hot_spot) << "the hot spot is off the drawn pointer";
  }
}

TEST(CursorFiles, TheThreeCursorsDiffer) {
  std::vector<QImage> seen;
  for (const int number : {168, 169, 170}) {
    const QImage image = ReadCursor(number).image;
    ASSERT_FALSE(image.isNull());
    // Each picture is compared with every earlier one, so three cursors give three comparisons.
    for (const QImage& other : seen) EXPECT_NE(image, other) << "cursor " << number;
    seen.push_back(image);
  }
}

}  // namespace
}  // namespace mawarin
