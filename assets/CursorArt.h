#pragma once

#include <QImage>
#include <QPoint>

namespace mawarin::assets {

// The three mouse cursors, kept by number in the resources folder (ResourceNames).
//
// File format: cursor number N is the file "CursorN.png": a 32 × 32 PNG with an alpha channel,
// drawn at its own size, and a PNG text entry with the key "HotSpot" whose value is "X,Y": two
// decimal integers with 0 <= X < width and 0 <= Y < height, the pixel that is the pointer's
// position. A file that is missing, unreadable, or without a valid hot spot counts as no cursor
// of that number. Beside it, "CursorN@2x.png" is the same cursor at twice the pixels for
// high-DPI screens, its hot spot at twice the coordinates.
class CursorArt {
 public:
  static constexpr int kSize = 32;

  struct Cursor {
    QImage image;
    QPoint hot_spot;
  };

  // The cursor at a scale of 1 or 2 device pixels per logical pixel, its hot spot in the image's
  // own pixels.
  static Cursor Make(int number, int scale);
  // The image with its hot spot written into it, ready to be saved as the file.
  static QImage Stamped(const Cursor& cursor);
};

}  // namespace mawarin::assets
