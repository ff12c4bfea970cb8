#include "assets/PanelArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <array>
#include <cmath>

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

// The line numbers end this far left of the line, clear of the turns figure.
constexpr int kLineNumberRight = 8;

constexpr double kHeaderSize = 10.0;
constexpr double kHeaderMiddle = 7.0;
constexpr std::array kHeaderCentres = {20.0, 38.0, 57.0};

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

void PaintDottedRule(QPainter& painter, int y, int from, int to) {
  for (int x = from; x <= to; x += 2) Raster::FillPixels(painter, QRect(x, y, 1, 1), Palette::DisplayRule());
}

// The rules between the columns, over the height of one line, for a line at x = left.
void PaintColumnRules(QPainter& painter, int left, int top, int height) {
  for (const int x : kColumnRules) Raster::FillPixels(painter, QRect(left + x, top, 1, height), ColumnRule());
}

void PaintLineNumber(QPainter& painter, int n, int scale) {
  const QString number = QString::number(n);
  const int top = history::LineTop(n) + 3;
  if (scale == 1) {
    PixelFont::DrawSmall(painter, number, kLineNumberRight + 1 - PixelFont::SmallWidth(number), top, Palette::Faint());
  } else {
    // Outlines end a little inside the pixel-font's box: their smoothed edges reach beyond it.
    Fonts::DrawAligned(painter, number, Fonts::Weight::kRegular, 7.0,
                       QPointF(kLineNumberRight + 0.5, top + PixelFont::kSmallHeight), Qt::AlignRight | Qt::AlignBottom,
                       Palette::Faint());
  }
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
  QPainter painter(&strip);
  Raster::Smooth(painter);
  Raster::Logical(painter, scale);
  for (int glyph = 0; glyph < 11; ++glyph) {
    const QString text = glyph < 10 ? QString::number(glyph) : QString(QChar(0x2212));
    const int top = glyph * kFigureGlyphHeight;
    painter.save();
    painter.setClipRect(QRect(0, top, kFigureGlyphWidth, kFigureGlyphHeight));
    Fonts::DrawAt(painter, text, Fonts::Weight::kRegular, kLineFigureSize, QPointF(0.0, top + kLineFigureBaseline),
                  Palette::LineFigure());
    painter.restore();
  }
  painter.end();
  return Raster::Opaque(strip);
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
  PaintInset(painter, QRectF(2.5, 13.5, 75.0, 122.0), 4.0);
  const QString headers[] = {QString::fromUtf8("周"), QString::fromUtf8("誤差"), QString::fromUtf8("点")};
  for (std::size_t i = 0; i < kHeaderCentres.size(); ++i) {
    Fonts::DrawCentred(painter, headers[i], Fonts::Weight::kRegular, kHeaderSize,
                       QPointF(kHeaderCentres[i], kHeaderMiddle), Palette::Caption());
  }
  for (int n = 1; n < history::kLines; ++n) PaintDottedRule(painter, history::LineTop(n) + history::kLineHeight, 5, 75);
  const int table_top = history::LineTop(1);
  PaintColumnRules(painter, history::kLineLeft, table_top,
                   history::LineTop(history::kLines) + history::kLineHeight - table_top);
  for (int n = 1; n <= history::kLines; ++n) PaintLineNumber(painter, n, scale);
  PaintRaisedEdges(painter, history::kWidth, history::kHeight, true);
  painter.end();
  return Raster::Opaque(panel);
}

QImage PanelArt::LinePatch(int scale) {
  QImage line = Raster::Canvas(history::kLineWidth, history::kLineHeight, scale, Palette::Display());
  QPainter painter(&line);
  Raster::Logical(painter, scale);
  PaintColumnRules(painter, 0, 0, history::kLineHeight);
  painter.end();
  return Raster::Opaque(line);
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
