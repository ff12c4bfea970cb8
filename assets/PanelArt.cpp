#include "assets/PanelArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "assets/CrispParts.h"
#include "assets/Fonts.h"
#include "assets/Palette.h"
#include "assets/PixelFont.h"
#include "assets/Raster.h"
#include "assets/SegmentDigits.h"
#include "game/ViewGeometry.h"

namespace mawarin::assets {

namespace {

namespace score = view_geometry::score_panel;
namespace history = view_geometry::history_panel;

// The score and the record show up to three glyphs, a history line's figures two at most.
constexpr int kMaxScoreGlyphs = 3;
constexpr int kFigureGlyphWidth = 7;
constexpr int kFigureGlyphHeight = 11;

// The figures of a line in the typeface, whose figures are as wide as a glyph cell at this size,
// and their baseline in the cell.
constexpr double kLineFigureSize = 12.0;
constexpr double kLineFigureBaseline = 10.0;

// Thin rules in the free space between the columns of a line, so that two two-digit figures side
// by side read as two numbers.
constexpr std::array kColumnRules = {16, 35};

// The line numbers end this far left of the line, clear of the turns figure; one too wide for
// that begins at kLineNumberLeft instead, one pixel of the display's own colour between it and
// the display's edge.
constexpr int kLineNumberRight = 8;
constexpr int kLineNumberLeft = 4;
constexpr double kLineNumberSize = 7.0;

constexpr double kHeaderSize = 10.0;
constexpr double kHeaderMiddle = 7.0;
constexpr std::array kHeaderCentres = {20.0, 38.0, 57.0};
// The band of the headers, between the panel's edges and the display, one pixel clear of both.
constexpr QRect kHeaderBand(2, 2, 76, 10);

// The display's edge, drawn on the half pixel so that it covers whole pixels.
constexpr QRectF kHistoryDisplay(2.5, 13.5, 75.0, 122.0);

// Where the dotted rules between the lines run.
constexpr int kDotsFrom = 5;
constexpr int kDotsTo = 75;

// The picture is drawn at this scale for its twin, which carries the crisp parts.
constexpr int kTwinScale = 2;

QColor UnlitSegment() { return Raster::Mix(Palette::Display(), Palette::Figure(), 0.05); }
QColor MarkerBar() { return Raster::Mix(Palette::Display(), Palette::Caption(), 0.10); }
QColor ColumnRule() { return Raster::Mix(Palette::Display(), Palette::DisplayRule(), 0.7); }

void PaintRaisedEdges(QPainter& painter, int w, int h, bool bottom_edge) {
  Raster::FillPixels(painter, QRect(0, 0, w, 1), Palette::PanelLight());
  Raster::FillPixels(painter, QRect(0, 0, 1, h), Palette::PanelLight());
  Raster::FillPixels(painter, QRect(w - 1, 1, 1, h - 1), Palette::PanelDark());
  if (bottom_edge) Raster::FillPixels(painter, QRect(1, h - 1, w - 1, 1), Palette::PanelDark());
}

void PaintInset(QPainter& painter, const QRectF& box, double radius) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::PanelLight());
  painter.drawRoundedRect(box.translated(0.0, 1.0), radius, radius);
  painter.setBrush(Palette::Display());
  painter.setPen(QPen(Palette::PanelDark(), 1.0));
  painter.drawRoundedRect(box, radius, radius);
}

void PaintDottedRule(QPainter& painter, CrispParts& parts, int y, int from, int to) {
  for (int x = from; x <= to; x += 2) Raster::FillPixels(painter, QRect(x, y, 1, 1), Palette::DisplayRule());
  parts.Clear(QRect(from, y, to + 1 - from, 1), Palette::Display());
  parts.Dots(from, y, to + 1 - from, Palette::DisplayRule());
}

// The rules between the columns, over the height of one line, for a line at x = left.
void PaintColumnRules(QPainter& painter, CrispParts& parts, int left, int top, int height) {
  for (const int x : kColumnRules) {
    const QRect rule(left + x, top, 1, height);
    Raster::FillPixels(painter, rule, ColumnRule());
    parts.Clear(rule, Palette::Display());
    parts.Rule(rule, ColumnRule());
  }
}

void PaintHeaders(QPainter& painter, CrispParts& parts) {
  const QString headers[] = {QString::fromUtf8("周"), QString::fromUtf8("誤差"), QString::fromUtf8("点")};
  parts.Clear(kHeaderBand, Palette::Panel());
  for (std::size_t i = 0; i < kHeaderCentres.size(); ++i) {
    const QPointF centre(kHeaderCentres[i], kHeaderMiddle);
    Fonts::DrawCentred(painter, headers[i], Fonts::Weight::kRegular, kHeaderSize, centre, Palette::Caption());
    parts.Text(kHeaderBand, centre, CrispParts::Align::kCentre, kHeaderSize, Fonts::Weight::kRegular, Palette::Caption(),
               headers[i]);
  }
}

// Outlines keep half a pixel inside the pixel font's box: their smoothed edges reach beyond it.
constexpr double kOutlineRight = kLineNumberRight + 0.5;
constexpr double kOutlineLeft = kLineNumberLeft + 0.5;

// An outlined text's ink width in logical pixels, as the twin draws it.
double OutlineWidth(const QString& text) {
  return Fonts::InkBox(text, Fonts::Typeface(kLineNumberSize * kTwinScale)).width() / kTwinScale;
}

struct PlacedText {
  QString text;
  QPointF anchor;
  CrispParts::Align align;
};

// An outlined line number whose ink box ends on `bottom`: right-aligned on kOutlineRight as one
// text where it fits, else digit by digit from kOutlineLeft, one pixel between their inks, as
// the pixel font sets them.
std::vector<PlacedText> PlaceOutlinedNumber(const QString& number, double bottom) {
  if (kOutlineRight - OutlineWidth(number) >= kOutlineLeft) {
    return {{number, QPointF(kOutlineRight, bottom), CrispParts::Align::kRightBottom}};
  }
  std::vector<PlacedText> digits;
  double left = kOutlineLeft;
  for (const QChar digit : number) {
    digits.push_back({QString(digit), QPointF(left, bottom), CrispParts::Align::kLeftBottom});
    left += OutlineWidth(QString(digit)) + 1.0;
  }
  return digits;
}

// Where the twin has the text's ink, in logical pixels: its ink box aligned on the anchor, with
// room for the quarter pixel that setting it on the twin's pixels may move it.
QRectF OutlineInk(const PlacedText& text) {
  const QSizeF size = Fonts::InkBox(text.text, Fonts::Typeface(kLineNumberSize * kTwinScale)).size() / kTwinScale;
  const double left = text.align == CrispParts::Align::kRightBottom ? text.anchor.x() - size.width() : text.anchor.x();
  const double room = 0.25;
  return QRectF(left, text.anchor.y() - size.height(), size.width(), size.height()).adjusted(-room, -room, room, room);
}

Qt::Alignment Alignment(CrispParts::Align align) {
  return (align == CrispParts::Align::kRightBottom ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom;
}

void PaintLineNumber(QPainter& painter, CrispParts& parts, int n, int scale) {
  const QString number = QString::number(n);
  const int top = history::LineTop(n) + 3;
  if (scale == 1) {
    const int left = std::max(kLineNumberLeft, kLineNumberRight + 1 - PixelFont::SmallWidth(number));
    PixelFont::DrawSmall(painter, number, left, top, Palette::Faint());
  }
  // From the display's edge to the line, one pixel clear of the dotted rules above and below.
  const QRect box(kLineNumberLeft, top - 1, history::kLineLeft - kLineNumberLeft, PixelFont::kSmallHeight + 2);
  const std::vector<PlacedText> placed = PlaceOutlinedNumber(number, top + PixelFont::kSmallHeight);
  // Only where the twin has ink: the display's rounded corners come close to the first and the
  // last number.
  QRect ink;
  for (const PlacedText& text : placed) ink |= OutlineInk(text).toAlignedRect();
  parts.Clear(ink, Palette::Display());
  for (const PlacedText& text : placed) {
    if (scale != 1) {
      Fonts::DrawAligned(painter, text.text, Fonts::Weight::kRegular, kLineNumberSize, text.anchor,
                         Alignment(text.align), Palette::Faint());
    }
    parts.Text(box, text.anchor, text.align, kLineNumberSize, Fonts::Weight::kRegular, Palette::Faint(), text.text);
  }
}

QImage WithParts(const QImage& picture, const CrispParts& parts, int scale) {
  QImage stored = Raster::Opaque(picture);
  if (scale == kTwinScale) parts.AttachTo(stored);
  return stored;
}

}  // namespace

QRect PanelArt::ScoreCounterArea() {
  QRect area;
  for (const int top : {score::kScoreTop, score::kRecordTop}) {
    for (int n = 1; n <= kMaxScoreGlyphs; ++n) {
      const int width = n * SegmentDigits::kWidth;
      const int left = static_cast<int>(std::floor(score::kCounterCentre - width / 2.0));
      area |= QRect(left, top, width, SegmentDigits::kHeight);
    }
  }
  return area;
}

QImage PanelArt::ScoreFigures(int scale) {
  return SegmentDigits::Strip(Palette::Figure(), UnlitSegment(), Palette::Display(), scale);
}

QImage PanelArt::LineFigures(int scale) {
  QImage strip = Raster::Canvas(kFigureGlyphWidth, kFigureGlyphHeight * 11, scale, Palette::Display());
  CrispParts parts;
  parts.Clear(QRect(0, 0, kFigureGlyphWidth, kFigureGlyphHeight * 11), Palette::Display());
  QPainter painter(&strip);
  Raster::Smooth(painter);
  Raster::Logical(painter, scale);
  for (int glyph = 0; glyph < 11; ++glyph) {
    const QString text = glyph < 10 ? QString::number(glyph) : QString(QChar(0x2212));
    const QRect cell(0, glyph * kFigureGlyphHeight, kFigureGlyphWidth, kFigureGlyphHeight);
    const QPointF origin(0.0, cell.top() + kLineFigureBaseline);
    painter.save();
    painter.setClipRect(cell);
    Fonts::DrawAt(painter, text, Fonts::Weight::kRegular, kLineFigureSize, origin, Palette::LineFigure());
    painter.restore();
    parts.Text(cell, origin, CrispParts::Align::kBaseline, kLineFigureSize, Fonts::Weight::kRegular,
               Palette::LineFigure(), text);
  }
  painter.end();
  return WithParts(strip, parts, scale);
}

QImage PanelArt::ScorePanel(int scale) {
  QImage panel = Raster::Canvas(score::kWidth, score::kHeight, scale, Palette::Panel());
  QPainter painter(&panel);
  Raster::Smooth(painter);
  Raster::Logical(painter, scale);
  PaintInset(painter, QRectF(8.5, 9.5, 63.0, 88.0), 5.0);
  Fonts::DrawCentred(painter, QString::fromUtf8("得点"), Fonts::Weight::kRegular, 11, QPointF(40.0, 21.5),
                     Palette::Caption());
  Fonts::DrawCentred(painter, QString::fromUtf8("記録"), Fonts::Weight::kRegular, 11, QPointF(40.0, 61.5),
                     Palette::Caption());
  painter.setPen(QPen(Palette::DisplayRule(), 1.0));
  painter.drawLine(QPointF(16.0, 53.5), QPointF(64.0, 53.5));
  Fonts::DrawCentred(painter, QString::fromUtf8("まわりん"), Fonts::Weight::kRegular, 13, QPointF(40.0, 125.0),
                     Palette::Faint());
  PaintRaisedEdges(painter, score::kWidth, score::kHeight, false);
  painter.end();
  return Raster::Opaque(panel);
}

QImage PanelArt::ScorePatch(const QImage& panel, int scale) {
  const QRect area = ScoreCounterArea();
  return panel.copy(score::kPatchAt * scale, score::kPatchAt * scale, (area.right() + 1 - score::kPatchAt) * scale,
                    (area.bottom() + 1 - score::kPatchAt) * scale);
}

QImage PanelArt::HistoryPanel(int scale) {
  QImage panel = Raster::Canvas(history::kWidth, history::kHeight, scale, Palette::Panel());
  QPainter painter(&panel);
  Raster::Smooth(painter);
  Raster::Logical(painter, scale);
  CrispParts parts;
  PaintInset(painter, kHistoryDisplay, 4.0);
  PaintHeaders(painter, parts);
  for (int n = 1; n < history::kLines; ++n) {
    PaintDottedRule(painter, parts, history::LineTop(n) + history::kLineHeight, kDotsFrom, kDotsTo);
  }
  const int table_top = history::LineTop(1);
  PaintColumnRules(painter, parts, history::kLineLeft, table_top,
                   history::LineTop(history::kLines) + history::kLineHeight - table_top);
  for (int n = 1; n <= history::kLines; ++n) PaintLineNumber(painter, parts, n, scale);
  PaintRaisedEdges(painter, history::kWidth, history::kHeight, true);
  painter.end();
  return WithParts(panel, parts, scale);
}

QImage PanelArt::LinePatch(int scale) {
  QImage line = Raster::Canvas(history::kLineWidth, history::kLineHeight, scale, Palette::Display());
  CrispParts parts;
  QPainter painter(&line);
  Raster::Logical(painter, scale);
  PaintColumnRules(painter, parts, 0, 0, history::kLineHeight);
  painter.end();
  return WithParts(line, parts, scale);
}

QImage PanelArt::LineMarker(int scale) {
  QImage marker = Raster::Canvas(history::kLineWidth - 2, history::kLineHeight, scale, Palette::Display());
  QPainter painter(&marker);
  Raster::Smooth(painter);
  Raster::Logical(painter, scale);
  painter.setPen(Qt::NoPen);
  painter.setBrush(MarkerBar());
  painter.drawRoundedRect(QRectF(0.0, 0.0, history::kLineWidth - 2, history::kLineHeight), 3.0, 3.0);
  QPolygonF pointer;
  pointer << QPointF(3.0, 2.0) << QPointF(8.5, 5.5) << QPointF(3.0, 9.0);
  painter.setBrush(Palette::Mark());
  painter.drawPolygon(pointer);
  painter.end();
  return Raster::Opaque(marker);
}

}  // namespace mawarin::assets
