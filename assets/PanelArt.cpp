#include "assets/PanelArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cmath>

#include "assets/Fonts.h"
#include "assets/Palette.h"
#include "assets/PixelFont.h"
#include "assets/Raster.h"
#include "assets/SegmentDigits.h"

namespace mawarin::assets {

namespace {

// Where the game draws: the score and record counters are centred on x = 40 with their tops at
// y = 30 and y = 70, up to three glyphs; the patch goes to (15, 15). A history line is 52 × 11
// at (12, 3 + 12n); its figures end at x = 15, 32 and 52; the marker goes to (14, 3 + 12n).
constexpr int kCounterCentre = 40;
constexpr int kScoreTop = 30;
constexpr int kRecordTop = 70;
constexpr int kMaxScoreGlyphs = 3;
constexpr int kPatchOrigin = 15;
constexpr int kLineLeft = 12;
constexpr int kLines = 10;
constexpr int kFigureGlyphWidth = 7;
constexpr int kFigureGlyphHeight = 11;
constexpr std::array kColumnRights = {15, 32, 52};

QColor UnlitSegment() { return Raster::Mix(Palette::Display(), Palette::Figure(), 0.05); }
QColor MarkerBar() { return Raster::Mix(Palette::Display(), Palette::Caption(), 0.10); }

void PaintRaisedEdges(QImage& panel, bool bottom_edge) {
  QPainter painter(&panel);
  const int w = panel.width();
  const int h = panel.height();
  painter.setPen(Palette::PanelLight());
  painter.drawLine(0, 0, w - 1, 0);
  painter.drawLine(0, 0, 0, h - 1);
  painter.setPen(Palette::PanelDark());
  painter.drawLine(w - 1, 1, w - 1, h - 1);
  if (bottom_edge) painter.drawLine(1, h - 1, w - 1, h - 1);
}

void PaintInset(QPainter& painter, const QRectF& box, double radius) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::PanelLight());
  painter.drawRoundedRect(box.translated(0.0, 1.0), radius, radius);
  painter.setBrush(Palette::Display());
  painter.setPen(QPen(Palette::PanelDark(), 1.0));
  painter.drawRoundedRect(box, radius, radius);
}

void PaintCaption(QPainter& painter, const QString& text, double size, QPointF centre, QColor ink) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawPath(Fonts::CentredText(text, Fonts::Gothic(size), centre));
}

void PaintDottedRule(QImage& panel, int y, int from, int to) {
  for (int x = from; x <= to; x += 2) panel.setPixelColor(x, y, Palette::DisplayRule());
}

}  // namespace

QRect PanelArt::ScoreCounterArea() {
  QRect area;
  for (const int top : {kScoreTop, kRecordTop}) {
    for (int n = 1; n <= kMaxScoreGlyphs; ++n) {
      const int width = n * SegmentDigits::kWidth;
      const int left = static_cast<int>(std::floor(kCounterCentre - width / 2.0));
      area |= QRect(left, top, width, SegmentDigits::kHeight);
    }
  }
  return area;
}

int PanelArt::LineTop(int n) { return 3 + 12 * n; }

QImage PanelArt::ScoreFigures() {
  return SegmentDigits::Strip(Palette::Figure(), UnlitSegment(), Palette::Display());
}

QImage PanelArt::LineFigures() {
  QImage strip = Raster::Canvas(kFigureGlyphWidth, kFigureGlyphHeight * 11, Palette::Display());
  for (int glyph = 0; glyph < 11; ++glyph) {
    PixelFont::DrawFigure(strip, glyph, 1, glyph * kFigureGlyphHeight + 1, Palette::LineFigure());
  }
  return Raster::Opaque(strip);
}

QImage PanelArt::ScorePanel() {
  QImage panel = Raster::Canvas(kScorePanelWidth, kScorePanelHeight, Palette::Panel());
  {
    QPainter painter(&panel);
    Raster::Smooth(painter);
    PaintInset(painter, QRectF(8.5, 9.5, 63.0, 88.0), 5.0);
    PaintCaption(painter, QString::fromUtf8("得点"), 11, QPointF(40.0, 21.5), Palette::Caption());
    PaintCaption(painter, QString::fromUtf8("記録"), 11, QPointF(40.0, 61.5), Palette::Caption());
    painter.setPen(QPen(Palette::DisplayRule(), 1.0));
    painter.drawLine(QPointF(16.0, 53.5), QPointF(64.0, 53.5));
    PaintCaption(painter, QString::fromUtf8("まわりん"), 13, QPointF(40.0, 125.0), Palette::Faint());
  }
  PaintRaisedEdges(panel, false);
  return Raster::Opaque(panel);
}

QImage PanelArt::ScorePatch(const QImage& panel) {
  const QRect area = ScoreCounterArea();
  return panel.copy(kPatchOrigin, kPatchOrigin, area.right() + 1 - kPatchOrigin,
                    area.bottom() + 1 - kPatchOrigin);
}

QImage PanelArt::HistoryPanel() {
  QImage panel = Raster::Canvas(kHistoryPanelWidth, kHistoryPanelHeight, Palette::Panel());
  {
    QPainter painter(&panel);
    Raster::Smooth(painter);
    PaintInset(painter, QRectF(2.5, 13.5, 75.0, 122.0), 4.0);
    const QString headers[] = {QString::fromUtf8("周"), QString::fromUtf8("誤差"),
                               QString::fromUtf8("点")};
    for (std::size_t i = 0; i < kColumnRights.size(); ++i) {
      const double centre = kLineLeft + kColumnRights[i] - kFigureGlyphWidth;
      PaintCaption(painter, headers[i], 10, QPointF(centre, 7.0), Palette::Caption());
    }
  }
  for (int n = 1; n < kLines; ++n) PaintDottedRule(panel, LineTop(n) + kLineHeight, 5, 75);
  for (int n = 1; n <= kLines; ++n) {
    const QString number = QString::number(n);
    PixelFont::DrawSmall(panel, number, 11 - PixelFont::SmallWidth(number), LineTop(n) + 3,
                         Palette::Faint());
  }
  PaintRaisedEdges(panel, true);
  return Raster::Opaque(panel);
}

QImage PanelArt::LinePatch() {
  return Raster::Opaque(Raster::Canvas(kLineWidth, kLineHeight, Palette::Display()));
}

QImage PanelArt::LineMarker() {
  QImage marker = Raster::Canvas(kLineWidth - 2, kLineHeight, Palette::Display());
  QPainter painter(&marker);
  Raster::Smooth(painter);
  painter.setPen(Qt::NoPen);
  painter.setBrush(MarkerBar());
  painter.drawRoundedRect(QRectF(0.0, 0.0, marker.width(), kLineHeight), 3.0, 3.0);
  QPolygonF pointer;
  pointer << QPointF(3.0, 2.0) << QPointF(8.5, 5.5) << QPointF(3.0, 9.0);
  painter.setBrush(Palette::Mark());
  painter.drawPolygon(pointer);
  painter.end();
  return Raster::Opaque(marker);
}

}  // namespace mawarin::assets
