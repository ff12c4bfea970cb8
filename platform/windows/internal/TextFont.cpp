#include "platform/windows/internal/TextFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QString>
#include <cstdio>

namespace mawarin {

QFont TextFont(const std::string& name, std::int32_t size) {
  QFont font = QApplication::font();
  if (name != "System") font.setFamily(QString::fromStdString(name));
  if (size > 0) font.setPixelSize(size);
  return font;
}

void UseSystemTypeface() {
  // One typeface for Latin, kana and kanji alike, so that no line mixes the shapes of two.
  if (!QFontDatabase::hasFamily(QString::fromUtf8(kSystemTypeface))) {
    std::fprintf(stderr, "mawarin: the typeface %s (Debian package fonts-noto-cjk) is missing; texts use the default\n",
                 kSystemTypeface);
    return;
  }
  QFont font = QApplication::font();
  font.setFamilies({QString::fromUtf8(kSystemTypeface)});
  QApplication::setFont(font);
}

}  // namespace mawarin
