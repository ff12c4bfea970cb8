#pragma once

#include <QImage>

namespace mawarin::assets {

// The start button under the score panel (view_geometry::start_button): a rounded key on the
// panel's colour, in its normal, pushed and disabled looks, and the mask that is black exactly on
// the key.
class ButtonArt {
 public:
  // The name of the command, as the game menu and the help call it.
  static constexpr const char* kCaption = "開始";

  // Each at a scale of 1 or 2 device pixels per logical pixel.
  static QImage Normal(int scale);    // StartBtnPictN
  static QImage Pushed(int scale);    // StartBtnPictR
  static QImage Disabled(int scale);  // StartBtnPictD
  static QImage Mask(int scale);      // StartBtnPictM
};

}  // namespace mawarin::assets
