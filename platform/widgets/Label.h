#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Color.h"
#include "platform/windows/Control.h"

namespace mawarin {

class LabelWidget;

// A line of plain text on the window's background colour, left aligned; what does not fit is cut
// off. It takes neither the focus nor the mouse: a press on it is the window's.
class Label : public Control {
 public:
  Label();
  ~Label() override;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  // "System" or a font family, and a size in pixels (0: the system font's size).
  const std::string& TextFont() const { return text_font_; }
  void SetTextFont(const std::string& name);
  std::int32_t TextSize() const { return text_size_; }
  void SetTextSize(std::int32_t size);
  Color TextColor() const { return text_color_; }
  void SetTextColor(Color color);

 private:
  LabelWidget& View() const;

  std::string text_;
  std::string text_font_ = "System";
  std::int32_t text_size_ = 0;
  Color text_color_{0, 0, 0};
};

}  // namespace mawarin
