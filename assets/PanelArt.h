#pragma once

#include <QImage>
#include <QRect>

namespace mawarin::assets {

// The two side panels, their patches, the two figure strips and the marker of the line under
// way, laid out as the panels draw them (view_geometry::score_panel and history_panel). The
// counters copy their glyphs as plain rectangles, so every place where a glyph can land is one
// flat colour, the same as the glyphs' own background. The twins of the history panel, its patch
// and its figures list their dotted rules, one-pixel rules and texts as crisp parts, which the game
// draws anew at screen ratios between whole ones.
class PanelArt {
 public:
  // Each at a scale of 1 or 2 device pixels per logical pixel; the sizes are logical.
  static QImage ScoreFigures(int scale);                         // Digit1Pict
  static QImage LineFigures(int scale);                          // Digit2Pict
  static QImage ScorePanel(int scale);                           // PanelRPict
  static QImage ScorePatch(const QImage& panel, int scale);      // PanelRdPict
  static QImage HistoryPanel(int scale);                         // PanelLPict
  static QImage LinePatch(int scale);                            // PanelLdPict
  static QImage LineMarker(int scale);                           // StartPict

  // Every pixel of the score panel that the score or the record counter can draw on.
  static QRect ScoreCounterArea();
};

}  // namespace mawarin::assets
