#include "assets/Fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace mawarin::assets {

namespace {

constexpr std::array kGothicFiles = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};

QString LoadGothicFamily() {
  for (const char* file : kGothicFiles) {
    if (!std::filesystem::exists(file)) continue;
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(file));
    if (id < 0) continue;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) return families.front();
  }
  throw std::runtime_error("the IPA Gothic typeface (fonts-ipafont-gothic) is not installed");
}

}  // namespace

QFont Fonts::Gothic(double pixel_size, bool bold) {
  static const QString family = LoadGothicFamily();
  QFont font(family);
  font.setPixelSize(static_cast<int>(pixel_size));
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  return font;
}

QPainterPath Fonts::CentredText(const QString& text, const QFont& font, QPointF centre) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF box = path.boundingRect();
  // Whole-pixel placement keeps the strokes equally sharp wherever a caption stands.
  const QPointF shift = centre - box.center();
  path.translate(std::round(shift.x()), std::round(shift.y()));
  return path;
}

}  // namespace mawarin::assets
