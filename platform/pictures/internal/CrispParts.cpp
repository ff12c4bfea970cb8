/*
 * Parses the "CrispParts" list that is stored in a twin, and redraws those parts over the twin
 * after it is scaled to the screen's ratio. Read passes each line through ReadPart and keeps every
 * part or none of them. Draw handles the parts in list order: it fills clears, rules and dots on
 * whole device pixels and sends text to DrawText. DrawText places glyphs with QRawFont at
 * whole-pixel pen positions and aligns their ink box on the anchor.
 */
#include "platform/pictures/internal/CrispParts.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "platform/pictures/internal/PictureBits.h"
#include "platform/windows/internal/TextFont.h"

namespace mawarin {

namespace {

// One logical pixel's thickness on the device: the ratio rounded, at least one pixel.
int LineWidth(qreal scale) { return std::max(1, OnDevice(1, scale)); }

// Every device pixel that the logical rectangle covers even in part.
QRect Touched(const QRect& area, qreal scale) {
  // Edges are floored and ceiled, unlike OnDevice's rounding: x 3 and width 1 at 1.5 cover device
  // pixels 4 to 6 here, but only 5 to 6 through OnDevice.
  const int left = static_cast<int>(std::floor(area.x() * scale));
  const int top = static_cast<int>(std::floor(area.y() * scale));
  const int right = static_cast<int>(std::ceil((area.x() + area.width()) * scale));
  const int bottom = static_cast<int>(std::ceil((area.y() + area.height()) * scale));
  return {left, top, right - left, bottom - top};
}

// Appends to `out` and stops at the first field that is not an integer; the caller has already
// checked that the fields exist.
bool ReadInts(const QStringList& fields, int first, int count, std::vector<int>& out) {
  for (int i = first; i < first + count; ++i) {
    bool ok = false;
    out.push_back(fields[i].toInt(&ok));
    if (!ok) return false;
  }
  return true;
}

bool ReadColour(const QString& field, QColor& colour) {
  // Only the seven-character "#rrggbb" form is accepted, so colour names and short forms are
  // refused.
  if (field.size() != 7 || !field.startsWith(QLatin1Char('#'))) return false;
  colour = QColor(field);
  return colour.isValid();
}

}  // namespace

CrispParts CrispParts::Read(const QString& list) {
  CrispParts read;
  // Blank lines are skipped, and an empty list gives no parts.
  for (const QString& line : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    Part part;
    // One bad line discards the whole list, so a partial set of parts is never drawn over the
    // twin.
    if (!ReadPart(line, part)) return {};
    read.parts_.push_back(part);
  }
  return read;
}

bool CrispParts::ReadPart(const QString& line, Part& part) {
  const QStringList fields = line.split(QLatin1Char(' '));
  const QString& kind = fields[0];
  std::vector<int> numbers;
  if (kind == QLatin1String("clear") || kind == QLatin1String("rule")) {
    if (fields.size() != 6 || !ReadInts(fields, 1, 4, numbers) || !ReadColour(fields[5], part.colour)) return false;
    part.kind = kind == QLatin1String("clear") ? Kind::kClear : Kind::kRule;
    part.area = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
    if (part.area.isEmpty()) return false;
    // A clear may have any size, but a rule must be one logical pixel wide or high.
    return part.kind == Kind::kClear || part.area.width() == 1 || part.area.height() == 1;
  }
  if (kind == QLatin1String("dots")) {
    if (fields.size() != 5 || !ReadInts(fields, 1, 3, numbers) || !ReadColour(fields[4], part.colour)) return false;
    part.kind = Kind::kDots;
    // A dotted row's height is fixed at one logical pixel.
    part.area = QRect(numbers[0], numbers[1], numbers[2], 1);
    return !part.area.isEmpty();
  }
  // Eleven fixed fields come before the text, and the text itself may contain spaces.
  if (kind != QLatin1String("text") || fields.size() < 12 || !ReadInts(fields, 1, 4, numbers)) return false;
  part.kind = Kind::kText;
  part.area = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
  bool x_ok = false;
  bool y_ok = false;
  bool size_ok = false;
  part.anchor = QPointF(fields[5].toDouble(&x_ok), fields[6].toDouble(&y_ok));
  part.size = fields[8].toDouble(&size_ok);
  const QString& align = fields[7];
  if (align == QLatin1String("centre")) {
    part.align = Align::kCentre;
  } else if (align == QLatin1String("right-bottom")) {
    part.align = Align::kRightBottom;
  } else if (align == QLatin1String("left-bottom")) {
    part.align = Align::kLeftBottom;
  } else if (align == QLatin1String("baseline")) {
    part.align = Align::kBaseline;
  } else {
    return false;
  }
  if (fields[9] != QLatin1String("regular") && fields[9] != QLatin1String("bold")) return false;
  part.bold = fields[9] == QLatin1String("bold");
  // Takes everything from field 11 on, spaces included: "… bold #000000 OK Go" gives "OK Go".
  part.text = line.section(QLatin1Char(' '), 11);
  // The number conversions are checked only here, together with a positive size and a non-empty
  // box and text.
  return x_ok && y_ok && size_ok && part.size > 0.0 && !part.area.isEmpty() && !part.text.isEmpty() &&
         ReadColour(fields[10], part.colour);
}

void CrispParts::Draw(QImage& image, qreal scale) const {
  // The parts are placed on the image's own pixels, whatever ratio Qt read into its file's name.
  image.setDevicePixelRatio(1.0);
  // At 1.5 a line is floor(2.0) = 2 device pixels thick; at 1.25 it is floor(1.75) = 1.
  const int line = LineWidth(scale);
  for (const Part& part : parts_) {
    // One painter per part, so it can end before DrawText opens its own painter on the same image.
    QPainter painter(&image);
    switch (part.kind) {
      case Kind::kClear:
        painter.fillRect(Touched(part.area, scale), part.colour);
        break;
      case Kind::kRule: {
        const QRect on_device = OnDevice(part.area, scale);
        if (part.area.width() == 1) {
          painter.fillRect(QRect(on_device.left(), on_device.top(), line, on_device.height()), part.colour);
        } else {
          painter.fillRect(QRect(on_device.left(), on_device.top(), on_device.width(), line), part.colour);
        }
        break;
      }
      case Kind::kDots: {
        const QRect on_device = OnDevice(part.area, scale);
        // A dot is drawn only where it fits whole. With W = 5 at 1.5, the row is 8 device pixels
        // and the line is 2, so dots go at 0 and 4; one at 8 would overrun.
        for (int x = on_device.left(); x + line <= on_device.left() + on_device.width(); x += 2 * line) {
          painter.fillRect(QRect(x, on_device.top(), line, line), part.colour);
        }
        break;
      }
      case Kind::kText:
        // Ends this painter, because an image takes only one active painter at a time.
        painter.end();
        DrawText(image, part, scale);
        break;
    }
  }
}

void CrispParts::DrawText(QImage& image, const Part& part, qreal scale) {
  QFont face(QString::fromUtf8(kSystemTypeface));
  face.setWeight(part.bold ? QFont::Bold : QFont::Normal);
  // Full hinting at the device size keeps the strokes on the pixel grid.
  face.setHintingPreference(QFont::PreferFullHinting);
  QRawFont font = QRawFont::fromFont(face);
  if (!font.isValid()) return;
  // The size is in device pixels: 11 at ratio 1.5 gives 16.5.
  font.setPixelSize(part.size * scale);
  const QVector<quint32> glyphs = font.glyphIndexesForString(part.text);
  // Glyph index 0 means a character the typeface lacks; such a text is skipped instead of being
  // drawn with gaps.
  if (glyphs.isEmpty() || glyphs.contains(0)) return;
  // Each glyph's pen on a whole device pixel, as the pictures' own texts are set.
  const QVector<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
  QVector<QPointF> positions;
  QRectF ink;
  qreal pen = 0.0;
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    // Each glyph's position is rounded, but the pen adds up unrounded advances, so rounding errors
    // do not accumulate along the text.
    positions.push_back(QPointF(std::round(pen), 0.0));
    // The ink box is the union of the glyph outlines, taken relative to the baseline origin.
    ink |= font.pathForGlyph(glyphs[i]).boundingRect().translated(positions.back());
    pen += advances[i].x();
  }
  const QRect box = OnDevice(part.area, scale);
  // The anchor's offset inside the area is scaled and added to the box's rounded corner. For an
  // area at (10, 10) with the anchor at (14, 16) at 1.5, the box starts at (15, 15) and the point
  // is (21, 28.5).
  const QPointF point = QPointF(box.topLeft()) + (part.anchor - QPointF(part.area.topLeft())) * scale;
  QPointF origin = point;
  switch (part.align) {
    case Align::kCentre:
      origin = point - ink.center();
      break;
    case Align::kRightBottom:
      origin = point - ink.bottomRight();
      break;
    case Align::kLeftBottom:
      origin = point - ink.bottomLeft();
      break;
    case Align::kBaseline:
      break;
  }
  QGlyphRun run;
  run.setRawFont(font);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Clipped to the part's box, so the text cannot spill over neighbouring pixels.
  painter.setClipRect(box);
  painter.setPen(part.colour);
  // The origin is rounded so the baseline sits on a whole device pixel.
  painter.drawGlyphRun(QPointF(std::round(origin.x()), std::round(origin.y())), run);
}

}  // namespace mawarin
