#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <cstdlib>

// The generated resources folder of this build, and small readers for the tests that look at
// its files.
namespace mawarin::test {

inline QString ResourcePath(const QString& name) {
  return QString::fromUtf8(MAWARIN_RESOURCES_DIR) + "/" + name;
}

// The picture as ARGB32, or a null image when the file is missing or unreadable.
// Its pixels are read as they stand: Qt's own reading of "@2x" in a name as the image's ratio is
// undone, so that drawing it copies pixel for pixel.
inline QImage LoadResourcePicture(const QString& name) {
  QImage image(ResourcePath(name));
  if (image.isNull()) return image;
  image.setDevicePixelRatio(1.0);
  return image.convertToFormat(QImage::Format_ARGB32);
}

// Every picture exists as drawn for a screen of ratio 1 and, as its twin "Name@2x.png", at twice
// the pixels for high-DPI screens, in the same logical layout.
struct Density {
  int scale;
  const char* suffix;
};
inline constexpr std::array<Density, 2> kDensities = {{{1, ""}, {2, "@2x"}}};

inline QString AtDensity(const QString& file, const Density& density) {
  QString name = file;
  return name.insert(name.lastIndexOf('.'), QString::fromUtf8(density.suffix));
}

inline QImage LoadResourcePicture(const char* file, const Density& density) {
  return LoadResourcePicture(AtDensity(QString::fromUtf8(file), density));
}

inline bool IsPureWhite(QRgb p) { return (p & 0xffffffU) == 0xffffffU; }

inline double Luminance(QRgb p) { return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p); }

inline int ColourDistance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

}  // namespace mawarin::test
