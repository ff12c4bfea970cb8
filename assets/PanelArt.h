#pragma once

#include <QImage>
#include <QRect>

namespace mawarin::assets {

// The two side panels, their patches, the two figure strips and the marker of the line under
// way. The counters copy their glyphs as plain rectangles, so every place where a glyph can
// land is one flat colour, the same as the glyphs' own background.
class PanelArt {
 public:
  static constexpr int kScorePanelWidth = 80;
  static constexpr int kScorePanelHeight = 152;
  static constexpr int kHistoryPanelWidth = 80;
  static constexpr int kHistoryPanelHeight = 192;
  static constexpr int kLineWidth = 52;
  static constexpr int kLineHeight = 11;

  static QImage ScoreFigures();                       // Digit1Pict
  static QImage LineFigures();                        // Digit2Pict
  static QImage ScorePanel();                         // PanelRPict
  static QImage ScorePatch(const QImage& panel);      // PanelRdPict
  static QImage HistoryPanel();                       // PanelLPict
  static QImage LinePatch();                          // PanelLdPict
  static QImage LineMarker();                         // StartPict

  // Every pixel of the score panel that the score or the record counter can draw on.
  static QRect ScoreCounterArea();
  // Top of history line n (1 to 10) in the history panel.
  static int LineTop(int n);
};

}  // namespace mawarin::assets
