#pragma once

#include <QImage>

namespace mawarin::assets {

// The small pictures of the About box: the program's icon, the maker's logo and the
// target-system badge. The box is white, so their corners are too.
class EmblemArt {
 public:
  static constexpr int kIconSize = 32;
  static constexpr int kBadgeWidth = 16;
  static constexpr int kBadgeHeight = 8;
  static constexpr int kBadgeTop = 32;

  // Each at a scale of 1 or 2 device pixels per logical pixel.
  static QImage Icon(int scale);          // IconPict
  static QImage MakerLogo(int scale);     // KestraworkPict
  static QImage TargetSystem(int scale);  // TargetSystemPict: the badge is the 16 × 8 tile at (0, 32)

  // The program's icon for the desktop, size × size pixels, with see-through corners.
  static QImage DesktopIcon(int size);
};

}  // namespace mawarin::assets
