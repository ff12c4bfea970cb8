/*
 * Draws an integer counter into a target picture from a strip of eleven glyphs stacked top to
 * bottom: digits 0 to 9, then the minus sign. Every change of value goes through Store, which
 * clamps to the range when one is set and then redraws. SetValue redraws an unchanged value only
 * when forced. Glyphs go left to right from a start set by the justification.
 */
#include "kit/CounterPicture.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "kit/Int32.h"
#include "platform/pictures/Graphics.h"
#include "platform/clock/Thread.h"

namespace mawarin {

namespace {
constexpr std::int32_t kGlyphCount = 11;
constexpr std::int32_t kMinusGlyph = 10;
}  // namespace

CounterPicture::CounterPicture(const Ref<Picture>& target, const Ref<Picture>& digits, std::int32_t x,
                               std::int32_t y, const std::string& justify)
    : ItsDigitPict(digits),
      ItsJustify(justify),
      ItsPicture(target),
      ItsPositionX(x),
      ItsPositionY(y),
      ItsDigitWidth(digits->Width()),
      ItsDigitHeight(digits->Height() / kGlyphCount) {}

std::string CounterPicture::VersionInfo() const { return "2026-12-12,1"; }

void CounterPicture::SetValue(std::int32_t value, bool force) {
  if (value != ItsValue) {
    Store(value);
  } else if (force) {
    DrawPicture();
  }
}

void CounterPicture::Increase1() { Store(Int32Add(ItsValue, 1)); }
void CounterPicture::Decrease1() { Store(Int32Sub(ItsValue, 1)); }
void CounterPicture::Increase(std::int32_t n) { Store(Int32Add(ItsValue, n)); }
void CounterPicture::Decrease(std::int32_t n) { Store(Int32Sub(ItsValue, n)); }

void CounterPicture::Store(std::int32_t value) {
  ItsValue = value;
  CheckRange();
  DrawPicture();
}

void CounterPicture::CheckRange() {
  if (!HasRange) return;
  // The maximum is checked last, so with RangeMin above RangeMax the value ends at RangeMax.
  if (ItsValue < RangeMin) ItsValue = RangeMin;
  if (ItsValue > RangeMax) ItsValue = RangeMax;
}

void CounterPicture::SetRange(std::int32_t min, std::int32_t max) {
  RangeMin = min;
  RangeMax = max;
  HasRange = true;
  // The current value is clamped here but not redrawn until the next draw.
  CheckRange();
}

bool CounterPicture::TestHigh(std::int32_t n) {
  // Raises the value to n only when it lies below n: from 5, TestHigh(8) stores 8 and returns
  // true.
  if (!(ItsValue < n)) return false;
  Store(n);
  return true;
}

bool CounterPicture::TestLow(std::int32_t n) {
  if (!(n < ItsValue)) return false;
  Store(n);
  return true;
}

void CounterPicture::SetVisible(bool visible) {
  IsVisible = visible;
  DrawPicture();
}

void CounterPicture::DrawPicture() {
  if (!IsVisible) return;
  const Ref<Graphics> g = ItsPicture->Graphics();

  // Least significant digit first; the magnitude is taken in 64 bits so that the most negative
  // value has one too.
  std::array<std::int32_t, 21> glyphs{};
  std::int32_t count = 0;
  std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(ItsValue));
  do {
    // At most ten digits and a minus sign, so 21 slots are ample. -305 gives 5, 0, 3, then 10,
    // with count 4.
    glyphs[static_cast<std::size_t>(count++)] = static_cast<std::int32_t>(magnitude % 10);
    magnitude /= 10;
    YieldToNextThread();
  } while (magnitude != 0);
  if (ItsValue < 0) glyphs[static_cast<std::size_t>(count++)] = kMinusGlyph;

  const std::int32_t w = ItsDigitWidth;
  const std::int32_t h = ItsDigitHeight;
  std::int32_t x = FirstGlyphLeft(count);
  for (std::int32_t i = count - 1; i >= 0; --i) {
    // The glyph's source rectangle starts at row glyph * h in the strip.
    g->DrawPicture(ItsDigitPict, x, ItsPositionY, w, h, 0, glyphs[static_cast<std::size_t>(i)] * h, w, h);
    x += w;
    YieldToNextThread();
  }
}

std::int32_t CounterPicture::FirstGlyphLeft(std::int32_t glyph_count) const {
  const std::int32_t total = ItsDigitWidth * glyph_count;
  if (ItsJustify == "R") return ItsPositionX - total;
  // From x = 100 with three 9-pixel glyphs: 100 - 13.5 = 86.5, floored to 86.
  if (ItsJustify == "C") return FloorToInt32(ItsPositionX - total / 2.0);
  // Any justification other than "R" or "C" starts at x.
  return ItsPositionX;
}

}  // namespace mawarin
