/*
 * Derives a font from the application default: a family unless named "System", a pixel size when
 * positive.
 */
#include "platform/TextFont.h"

#include <QApplication>
#include <QString>

namespace mawarin {

QFont TextFont(const std::string& name, std::int32_t size) {
  QFont font = QApplication::font();
  if (name != "System") font.setFamily(QString::fromStdString(name));
  if (size > 0) font.setPixelSize(size);
  return font;
}

}  // namespace mawarin
