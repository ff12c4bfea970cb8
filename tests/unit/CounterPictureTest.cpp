/*
 * These tests cover CounterPicture, which draws a signed value as glyphs copied from a strip of
 * eleven glyphs, 0 to 9 then the minus, into a target at an anchor with a justification. Strip
 * gives each glyph its own solid colour, and Shown maps each target pixel back to a character, so
 * one string describes a whole drawn row. The tests cover placement, glyph height, drawing only on
 * change or force, range clamping, TestHigh and TestLow, visibility, 32-bit wrap and nil pictures.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "kit/CounterPicture.h"
#include "platform/base/Exceptions.h"
#include "tests/support/Pictures.h"

namespace mawarin {
namespace {

using test::kWhite;
using test::PixelOf;

constexpr std::int32_t kW = 3;  // glyph width
constexpr std::int32_t kH = 4;  // glyph height
// This is the anchor's row in the target; the glyphs fill rows kTop to kTop + kH - 1.
constexpr std::int32_t kTop = 2;
// This colours the three spare rows below the glyphs; Shown reads it as '?', so any use of those
// rows would show.
constexpr Color kLeftover = RGB(0, 200, 0);

// Glyph k gets red 20k + 5, from 5 to 205 with blue 255, so all eleven differ from each other,
// from white and from kLeftover.
Color GlyphColor(std::int32_t glyph) { return RGB(20 * glyph + 5, 0, 255); }

// A strip of 11 solid glyphs, 0 to 9 and the minus, with three spare rows below them.
Ref<Picture> Strip() {
  // The strip is 11 * 4 + 3 = 47 rows high; taking a whole eleventh, 47 / 11 = 4, leaves rows 44
  // to 46 unused.
  Ref<Picture> strip = test::SolidPicture(kW, 11 * kH + 3, kLeftover);
  for (std::int32_t k = 0; k < 11; ++k) test::Fill(strip, 0, k * kH, kW, kH, GlyphColor(k));
  return strip;
}

// One character per pixel column of the target's row: the glyph drawn there, '.' for white.
std::string Shown(const Ref<Picture>& target, std::int32_t y = kTop) {
  std::string row;
  for (std::int32_t x = 0; x < target->Width(); ++x) {
    const Color c = PixelOf(target, x, y);
    char shown = '?';
    if (c == kWhite) shown = '.';
    for (std::int32_t k = 0; k < 11; ++k) {
      if (c == GlyphColor(k)) shown = k == 10 ? '-' : static_cast<char>('0' + k);
    }
    row += shown;
  }
  return row;
}

class CounterPictureTest : public testing::Test {
 protected:
  Ref<CounterPicture> Counter(std::int32_t x, const std::string& justify) {
    return New<CounterPicture>(target_, strip_, x, kTop, justify);
  }
  // The tests also expect a freshly created target to read as white, as the first checks after
  // construction show.
  void ClearTarget() { test::Fill(target_, 0, 0, target_->Width(), target_->Height(), kWhite); }

  Ref<Picture> strip_ = Strip();
  Ref<Picture> target_ = Picture::Create(24, 8, 8);
};

TEST_F(CounterPictureTest, PlacesGlyphsByAlignmentAtTheAnchor) {
  struct Case {
    std::int32_t value;
    const char* justify;
    std::int32_t x;
    const char* shown;
  };
  // For 305 "R" at 24, nine columns end just left of x 24, so they start at 15. For -5 "R" at 12,
  // six columns start at 6. Only "R" and "C" change the placement: "", "r" and "Right" all place
  // from the left like "L".
  const Case cases[] = {
      {0, "L", 2, "..000..................."},
      {-5, "R", 12, "......---555............"},
      {305, "R", 24, "...............333000555"},
      {100, "C", 12, ".......111000000........"},  // 12 - 4.5 = 7.5: half a pixel to the left
      {7, "C", 12, "..........777..........."},
      {-5, "C", 12, ".........---555........."},
      {42, "L", 1, ".444222................."},
      {42, "", 1, ".444222................."},
      {42, "r", 1, ".444222................."},
      {42, "Right", 1, ".444222................."},
      {7, "C", 0, "7......................."},  // 0 - 1.5 is floored to -2, not truncated to -1
  };
  for (const Case& c : cases) {
    ClearTarget();
    Ref<CounterPicture> counter = Counter(c.x, c.justify);
    // The second argument forces a draw even when the value has not changed.
    counter->SetValue(c.value, true);
    counter->SetVisible(true);
    EXPECT_EQ(Shown(target_), c.shown) << c.value << " \"" << c.justify << "\" at " << c.x;
  }
}

TEST_F(CounterPictureTest, GlyphsAreAWholeEleventhOfTheStripAndTheRowsLeftOverAreNeverUsed) {
  Ref<CounterPicture> counter = Counter(0, "L");
  counter->SetVisible(true);
  counter->SetValue(9, false);
  EXPECT_EQ(Shown(target_, kTop - 1), "........................");
  EXPECT_EQ(Shown(target_, kTop), "999.....................");
  EXPECT_EQ(Shown(target_, kTop + kH - 1), "999.....................");
  EXPECT_EQ(Shown(target_, kTop + kH), "........................");

  Ref<Picture> tall = Picture::Create(5, 100, 32);
  test::Fill(tall, 0, 0, 5, 100, kLeftover);
  // The tall strip's 100 rows give glyphs 100 / 11 = 9 rows high, so the minus fills rows 90 to 98
  // and row 99 is left over.
  test::Fill(tall, 0, 90, 5, 9, GlyphColor(10));  // glyph 10 is rows 90 to 98 when glyphs are 9 high
  Ref<Picture> big = Picture::Create(10, 12, 32);
  Ref<CounterPicture> minus = New<CounterPicture>(big, tall, 0, 0, "L");
  minus->SetVisible(true);
  minus->SetValue(-1, false);
  EXPECT_EQ(PixelOf(big, 0, 0), GlyphColor(10));
  EXPECT_EQ(PixelOf(big, 4, 8), GlyphColor(10));
  // Row 9 stays white because only nine rows of the glyph are copied.
  EXPECT_EQ(PixelOf(big, 0, 9), kWhite);
}

TEST_F(CounterPictureTest, SetValueDrawsOnChangeOrWhenForced) {
  Ref<CounterPicture> counter = Counter(0, "L");
  counter->SetVisible(true);
  counter->SetValue(3, false);
  ClearTarget();
  // The same value without force leaves the cleared target untouched.
  counter->SetValue(3, false);
  EXPECT_EQ(Shown(target_), "........................");
  counter->SetValue(3, true);
  EXPECT_EQ(Shown(target_), "333.....................");
}

TEST_F(CounterPictureTest, NeverErasesWhatItDrewBefore) {
  Ref<CounterPicture> counter = Counter(0, "L");
  counter->SetVisible(true);
  counter->SetValue(100, false);
  // Only the three columns of the 7 are redrawn; the last two zeros of 100 remain beside it.
  counter->SetValue(7, false);
  EXPECT_EQ(Shown(target_), "777000000...............");
}

TEST_F(CounterPictureTest, ClampsAfterStoringSoAChangeBeyondTheRangeStillDraws) {
  Ref<CounterPicture> counter = Counter(0, "L");
  counter->SetRange(0, 100);
  counter->SetVisible(true);
  // The value 150 differs from the stored 100, so it draws, and what is drawn and kept is the
  // clamped 100.
  counter->SetValue(100, false);
  ClearTarget();
  counter->SetValue(150, false);
  EXPECT_EQ(counter->GetValue(), 100);
  EXPECT_EQ(Shown(target_), "111000000...............");
  counter->SetValue(-20, false);
  EXPECT_EQ(counter->GetValue(), 0);
}

TEST_F(CounterPictureTest, SetRangeClampsAtOnceWithoutDrawing) {
  Ref<CounterPicture> counter = Counter(0, "L");
  counter->SetVisible(true);
  counter->SetValue(50, false);
  ClearTarget();
  // The stored 50 drops to 10 at once, yet the target stays blank until the next draw.
  counter->SetRange(0, 10);
  EXPECT_EQ(counter->GetValue(), 10);
  EXPECT_EQ(Shown(target_), "........................");
}

TEST_F(CounterPictureTest, AnUpsideDownRangeEndsEveryValueAtItsMaximum) {
  Ref<CounterPicture> counter = Counter(0, "L");
  // With the minimum above the maximum, inputs below, inside and above both bounds all end at 5.
  counter->SetRange(10, 5);
  for (std::int32_t v : {0, 7, 20}) {
    counter->SetValue(v, false);
    EXPECT_EQ(counter->GetValue(), 5) << v;
  }
}

TEST_F(CounterPictureTest, TestHighKeepsTheLargerValue) {
  Ref<CounterPicture> counter = Counter(0, "L");
  counter->SetRange(0, 100);
  counter->SetVisible(true);
  counter->SetValue(60, false);

  ClearTarget();
  // TestHigh takes the argument only when it exceeds the current value; an equal or smaller one
  // returns false and draws nothing.
  EXPECT_FALSE(counter->TestHigh(60));
  EXPECT_FALSE(counter->TestHigh(12));
  EXPECT_EQ(counter->GetValue(), 60);
  EXPECT_EQ(Shown(target_), "........................");

  EXPECT_TRUE(counter->TestHigh(85));
  EXPECT_EQ(counter->GetValue(), 85);
  EXPECT_EQ(Shown(target_), "888555..................");

  counter->SetValue(100, false);
  EXPECT_TRUE(counter->TestHigh(140));  // true although the value stays at the maximum
  EXPECT_EQ(counter->GetValue(), 100);
}

TEST_F(CounterPictureTest, TestLowKeepsTheSmallerValue) {
  Ref<CounterPicture> counter = Counter(0, "L");
  counter->SetValue(10, false);
  // TestLow is the mirror case: only a value below the current one is taken, and an equal one
  // returns false.
  EXPECT_FALSE(counter->TestLow(10));
  EXPECT_FALSE(counter->TestLow(11));
  EXPECT_TRUE(counter->TestLow(-3));
  EXPECT_EQ(counter->GetValue(), -3);
}

TEST_F(CounterPictureTest, AHiddenCounterTakesChangesButDrawsNothingAndHidingLeavesTheGlyphs) {
  Ref<CounterPicture> counter = Counter(0, "L");
  counter->SetValue(4, false);
  counter->Increase(3);
  EXPECT_EQ(counter->GetValue(), 7);
  // RefVisible reports false for a new counter, so nothing is drawn until SetVisible(true).
  EXPECT_FALSE(counter->RefVisible());
  EXPECT_EQ(Shown(target_), "........................");

  // Showing the counter draws its current value; hiding it erases nothing, and steps taken while
  // hidden leave the glyphs as they were.
  counter->SetVisible(true);
  EXPECT_EQ(Shown(target_), "777.....................");
  counter->SetVisible(false);
  counter->Decrease1();
  EXPECT_EQ(Shown(target_), "777.....................");
}

TEST_F(CounterPictureTest, StepsMoveTheValueWithinTheRange) {
  Ref<CounterPicture> counter = Counter(0, "L");
  counter->SetRange(-2, 2);
  // Every step clamps: 0 + 10 gives 2, one more stays at 2, and 2 - 3 gives -1.
  counter->Increase(10);
  EXPECT_EQ(counter->GetValue(), 2);
  counter->Increase1();
  EXPECT_EQ(counter->GetValue(), 2);
  counter->Decrease(3);
  EXPECT_EQ(counter->GetValue(), -1);
  counter->Decrease1();
  counter->Decrease1();
  EXPECT_EQ(counter->GetValue(), -2);
}

TEST_F(CounterPictureTest, TheLimitsOfThirtyTwoBitsWrapAndTheMostNegativeValueDraws) {
  // Guards against signed overflow in the steps and in taking the magnitude of the minimum.
  Ref<Picture> wide = Picture::Create(40, 8, 8);
  Ref<CounterPicture> counter = New<CounterPicture>(wide, strip_, 0, kTop, "L");
  counter->SetValue(std::numeric_limits<std::int32_t>::max(), false);
  counter->SetVisible(true);
  counter->Increase1();
  EXPECT_EQ(counter->GetValue(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(Shown(wide).substr(0, 33), "---222111444777444888333666444888");
  counter->Decrease(1);
  EXPECT_EQ(counter->GetValue(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(CounterPictureTest, AMissingStripFailsAtOnceAndAMissingTargetAtTheFirstVisibleDraw) {
  // A nil strip throws in the constructor. A nil target is accepted, and SetValue while hidden
  // leaves it untouched until the first visible draw throws.
  EXPECT_THROW(New<CounterPicture>(target_, Ref<Picture>(), 0, 0, "R"), NilObjectException);

  Ref<CounterPicture> counter = New<CounterPicture>(Ref<Picture>(), strip_, 0, 0, "R");
  counter->SetValue(5, false);
  EXPECT_THROW(counter->SetVisible(true), NilObjectException);
}

}  // namespace
}  // namespace mawarin
