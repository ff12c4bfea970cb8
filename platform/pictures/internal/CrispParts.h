#pragma once

// Inside the platform only: the parts of a picture that are drawn anew at the screen's ratio.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <vector>

namespace mawarin {

// A twin of twice the pixels, scaled smoothly to a ratio between whole ones, blurs what is drawn
// on the pixel grid: its one-pixel lines, its dotted rows, its small texts. A twin that has such
// parts lists them in its PNG text entry "CrispParts", one part a line, fields apart by one space,
// in logical pixels:
//
//   clear X Y W H #rrggbb        every device pixel the rectangle touches, in the colour: what
//                                the scaled twin blurred there goes (the picture keeps one logical
//                                pixel of that colour around it)
//   rule X Y W H #rrggbb         a line one logical pixel thick (W or H is 1)
//   dots X Y W #rrggbb           a dotted row one logical pixel high, from X over W pixels: dots
//                                of one pixel with one pixel between
//   text X Y W H AX AY ALIGN SIZE WEIGHT #rrggbb TEXT
//                                a text in the program's typeface at SIZE pixels, WEIGHT regular
//                                or bold, its ink box's ALIGN (centre, right-bottom, left-bottom)
//                                or its pen's start on the baseline (baseline) on the point
//                                (AX, AY), within the box X Y W H, whose corner on the device
//                                pixels it keeps its place from
//
// Drawn over the scaled twin, in that order, they come out as at ratios 1 and 2: lines and dots
// on whole device pixels, of one width, the dots at one spacing, and the texts hinted at their
// size on the screen.
class CrispParts {
 public:
  static constexpr const char* kTextKey = "CrispParts";

  // The parts of the list; none at all when any line of it cannot be read.
  static CrispParts Read(const QString& list);

  bool Empty() const { return parts_.empty(); }
  // Draws them into pixels of the picture at `scale` device pixels per logical pixel.
  void Draw(QImage& image, qreal scale) const;

 private:
  enum class Kind { kClear, kRule, kDots, kText };
  enum class Align { kCentre, kRightBottom, kLeftBottom, kBaseline };
  struct Part {
    Kind kind = Kind::kClear;
    QRect area;  // for dots: the row, one pixel high
    QColor colour;
    QPointF anchor;
    Align align = Align::kCentre;
    qreal size = 0.0;
    bool bold = false;
    QString text;
  };

  static bool ReadPart(const QString& line, Part& part);
  static void DrawText(QImage& image, const Part& part, qreal scale);

  std::vector<Part> parts_;
};

}  // namespace mawarin
