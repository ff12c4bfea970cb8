#pragma once

#include <QImage>

namespace mawarin::assets {

// One picture that shows every asset side by side, and the main window put together from them
// as the game draws it, for a person to look over.
class ContactSheet {
 public:
  static QImage Make();
};

}  // namespace mawarin::assets
