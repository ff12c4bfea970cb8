#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Object.h"
#include "platform/pictures/Picture.h"

namespace mawarin {

// Shows a signed integer as digit glyphs copied from a strip into someone else's picture,
// aligned right ("R"), centred ("C") or left (any other text) at an anchor point. It draws
// whenever its value changes but never erases: the owner clears the area under it first.
//
// The strip is one column of 11 glyphs of equal height from the top: 0 to 9, then the minus.
class CounterPicture : public Object {
 public:
  // A missing strip is a call through an empty reference; a missing target fails the first draw.
  CounterPicture(const Ref<Picture>& target, const Ref<Picture>& digits, std::int32_t x, std::int32_t y,
                 const std::string& justify);

  virtual void SetValue(std::int32_t value, bool force);
  virtual std::int32_t GetValue() const { return ItsValue; }
  virtual void Increase1();
  virtual void Decrease1();
  virtual void DrawPicture();
  virtual std::string VersionInfo() const;
  virtual void Decrease(std::int32_t n);
  virtual void Increase(std::int32_t n);
  virtual void SetRange(std::int32_t min, std::int32_t max);
  virtual bool TestHigh(std::int32_t n);
  virtual bool TestLow(std::int32_t n);
  virtual void SetVisible(bool visible);
  virtual bool RefVisible() const { return IsVisible; }

 protected:
  virtual void CheckRange();

  Ref<Picture> ItsDigitPict;
  std::int32_t ItsValue = 0;
  std::string ItsJustify;
  bool HasRange = false;
  std::int32_t RangeMin = 0;
  std::int32_t RangeMax = 0;
  Ref<Picture> ItsPicture;
  std::int32_t ItsPositionX = 0;
  std::int32_t ItsPositionY = 0;
  bool IsVisible = false;
  std::int32_t ItsDigitWidth = 0;
  std::int32_t ItsDigitHeight = 0;

 private:
  void Store(std::int32_t value);
  std::int32_t FirstGlyphLeft(std::int32_t glyph_count) const;
};

}  // namespace mawarin
