#pragma once

#include <cstdint>
#include <string>

#include "platform/windows/Control.h"

namespace mawarin {

class TextAreaWidget;

// A framed, read-only box of plain text, black on white, wrapped to its width and scrolled
// vertically. It takes the focus when clicked, so that the keyboard scrolls it; the keys it does
// not use, and every key with the Command key, go on to its window.
class TextArea : public Control {
 public:
  TextArea();
  ~TextArea() override;

  // Lines end in carriage returns; a line feed, alone or after a carriage return, is taken as
  // one line end too.
  std::string Text() const;
  void SetText(const std::string& text);
  // "System" or a font family, and a size in pixels (0: the system font's size).
  void SetTextFont(const std::string& name);
  void SetTextSize(std::int32_t size);

 private:
  TextAreaWidget& View() const;
  void Restyle();

  std::string text_font_ = "System";
  std::int32_t text_size_ = 0;
};

}  // namespace mawarin
