#pragma once

#include <QImage>

namespace mawarin::assets {

// The start button under the score panel: a rounded key on the panel's colour, in its normal,
// pushed and disabled looks, and the mask that is black exactly on the key.
class ButtonArt {
 public:
  static constexpr int kWidth = 80;
  static constexpr int kHeight = 40;

  static QImage Normal();    // StartBtnPictN
  static QImage Pushed();    // StartBtnPictR
  static QImage Disabled();  // StartBtnPictD
  static QImage Mask();      // StartBtnPictM
};

}  // namespace mawarin::assets
