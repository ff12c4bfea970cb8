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

  static QImage Icon();          // IconPict
  static QImage MakerLogo();     // KestraworkPict
  static QImage TargetSystem();  // TargetSystemPict: the badge is the 16 × 8 tile at (0, 32)
};

}  // namespace mawarin::assets
