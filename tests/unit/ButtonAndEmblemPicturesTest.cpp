/*
 * These tests check the bundled resource pictures loaded through LoadResourcePicture. They check
 * that every picture is fully opaque and that each listed one has its exact or minimum size. They
 * check that the start button's mask is pure black and white, and black just where the normal look
 * leaves the shared ground. They also check that the three button looks differ and carry on the
 * score panel's bottom row, and that the emblems are drawn. Each test asserts that a picture is
 * non-null before reading its pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <vector>

#include "tests/support/ResourceFiles.h"

namespace mawarin {
namespace {

using test::LoadResourcePicture;

// These are the three button looks compared with one another and with the panel. The mask
// StartBtnPictM is tested separately against the normal look.
constexpr std::array kLooks = {"StartBtnPictN.png", "StartBtnPictR.png", "StartBtnPictD.png"};

// The alpha byte is masked off, so any pixel whose red, green and blue are all zero counts as
// black: 0xff000000 and 0x00000000 both pass.
bool IsBlack(QRgb p) { return (p & 0xffffffU) == 0; }

// This is a required size: with at_least false, width and height must match exactly; with it true,
// they are minimums.
struct Required {
  const char* file;
  int width;
  int height;
  bool at_least;
};

// These 13 entries cover all but four of the seventeen pictures: Digit1Pict, Digit2Pict,
// PanelRdPict and StartPict have no size checked here.
constexpr std::array<Required, 13> kRequired = {{
    {"IconPict.png", 32, 32, false},
    {"KestraworkPict.png", 32, 32, false},
    {"TargetSystemPict.png", 16, 40, true},
    {"BackPict.png", 192, 192, false},
    {"FieldMarkPict.png", 4096, 128, false},
    {"WheelPict.png", 3072, 192, false},
    {"StartBtnPictN.png", 80, 40, false},
    {"StartBtnPictR.png", 80, 40, false},
    {"StartBtnPictD.png", 80, 40, false},
    {"StartBtnPictM.png", 80, 40, false},
    {"PanelRPict.png", 80, 152, false},
    {"PanelLPict.png", 80, 192, false},
    {"PanelLdPict.png", 52, 11, true},
}};

constexpr std::array kAllPictures = {
    "IconPict.png",      "KestraworkPict.png", "TargetSystemPict.png", "BackPict.png",
    "FieldMarkPict.png", "WheelPict.png",      "StartBtnPictN.png",    "StartBtnPictR.png",
    "StartBtnPictD.png", "StartBtnPictM.png",  "PanelRPict.png",       "PanelLPict.png",
    "Digit1Pict.png",    "Digit2Pict.png",     "PanelRdPict.png",      "PanelLdPict.png",
    "StartPict.png"};

// Non-opaque pixels are counted rather than asserted one by one, so a failing picture reports a
// single total under its file name.
TEST(ResourcePictures, AllSeventeenLoadFullyOpaque) {
  for (const char* file : kAllPictures) {
    SCOPED_TRACE(file);
    const QImage image = LoadResourcePicture(file);
    // An ASSERT inside the loop ends the whole test at the first unreadable file, so later files
    // go unchecked in that run.
    ASSERT_FALSE(image.isNull()) << "missing or unreadable";
    int see_through = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) see_through += qAlpha(image.pixel(x, y)) != 255 ? 1 : 0;
    }
    EXPECT_EQ(see_through, 0);
  }
}

TEST(ResourcePictures, EachHasItsRequiredSize) {
  for (const Required& r : kRequired) {
    SCOPED_TRACE(r.file);
    const QImage image = LoadResourcePicture(r.file);
    ASSERT_FALSE(image.isNull());
    if (r.at_least) {
      EXPECT_GE(image.width(), r.width);
      EXPECT_GE(image.height(), r.height);
    } else {
      EXPECT_EQ(image.width(), r.width);
      EXPECT_EQ(image.height(), r.height);
    }
  }
}

TEST(StartButtonMask, IsPureBlackAndWhite) {
  const QImage mask = LoadResourcePicture("StartBtnPictM.png");
  ASSERT_FALSE(mask.isNull());
  int black = 0;
  int grey = 0;
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      const QRgb p = mask.pixel(x, y);
      black += IsBlack(p) ? 1 : 0;
      // Grey here means anything neither black nor pure white, coloured pixels included.
      grey += !IsBlack(p) && !test::IsPureWhite(p) ? 1 : 0;
    }
  }
  EXPECT_GT(black, 0);
  EXPECT_EQ(grey, 0);
}

// The key is what differs from the ground that the button shares with the panel above; the
// mask must be black on it and nowhere else, allowing for its smoothed rim and its shadow.
TEST(StartButtonMask, IsBlackExactlyOnTheKey) {
  const QImage mask = LoadResourcePicture("StartBtnPictM.png");
  const QImage normal = LoadResourcePicture("StartBtnPictN.png");
  ASSERT_FALSE(mask.isNull());
  ASSERT_FALSE(normal.isNull());
  // The pixel at (2, 2) of the normal look is taken as the ground colour, so that corner must lie
  // off the key.
  const QRgb ground = normal.pixel(2, 2);
  // This is true when any pixel within two pixels either way (a 5 by 5 block clipped to the image)
  // is exactly the ground colour. That slack lets the mask stay white over the key's smoothed rim
  // and shadow.
  const auto near_ground = [&](int x, int y) {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        if (normal.rect().contains(x + dx, y + dy) && normal.pixel(x + dx, y + dy) == ground) return true;
      }
    }
    return false;
  };
  int black_off_key = 0;
  int key_not_black = 0;
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      const bool black = IsBlack(mask.pixel(x, y));
      // The mask and the normal look are read at the same coordinates, which relies on both being
      // 80 by 40 as EachHasItsRequiredSize requires.
      if (black && normal.pixel(x, y) == ground) ++black_off_key;
      // A white mask pixel counts as an error only when it lies more than two pixels from any
      // ground pixel, that is, well inside the key.
      if (!black && !near_ground(x, y)) ++key_not_black;
    }
  }
  EXPECT_EQ(black_off_key, 0);
  EXPECT_EQ(key_not_black, 0);
}

TEST(StartButtonLooks, DifferAndContinueTheScorePanelAbove) {
  const QImage panel = LoadResourcePicture("PanelRPict.png");
  ASSERT_FALSE(panel.isNull());
  // This is the panel's last row, one pixel high and the panel's full width.
  const QImage panel_bottom = panel.copy(0, panel.height() - 1, panel.width(), 1);
  std::vector<QImage> looks;
  for (const char* file : kLooks) {
    SCOPED_TRACE(file);
    const QImage look = LoadResourcePicture(file);
    ASSERT_FALSE(look.isNull());
    EXPECT_EQ(look.copy(0, 0, look.width(), 1), panel_bottom);
    // Each look is compared with every earlier one, so the three looks make three comparisons in
    // all.
    for (const QImage& other : looks) EXPECT_NE(look, other);
    looks.push_back(look);
  }
}

TEST(Emblems, IconLogoAndBadgeTileAreDrawn) {
  const QImage icon = LoadResourcePicture("IconPict.png");
  const QImage logo = LoadResourcePicture("KestraworkPict.png");
  const QImage badge = LoadResourcePicture("TargetSystemPict.png");
  ASSERT_FALSE(icon.isNull());
  ASSERT_FALSE(logo.isNull());
  ASSERT_FALSE(badge.isNull());
  EXPECT_NE(icon, logo);
  // Only the tile at rows 32 to 39 is ever shown.
  const QImage tile = badge.copy(0, 32, 16, 8);
  // Pixels of the 16 by 8 tile are split at luminance 128; needing both kinds rules out a blank or
  // single-tone tile.
  int light = 0;
  int dark = 0;
  for (int y = 0; y < tile.height(); ++y) {
    for (int x = 0; x < tile.width(); ++x) {
      (test::Luminance(tile.pixel(x, y)) > 128 ? light : dark) += 1;
    }
  }
  EXPECT_GT(light, 0);
  EXPECT_GT(dark, 0);
}

}  // namespace
}  // namespace mawarin
