#pragma once

#include <string>

#include "platform/widgets/Canvas.h"
#include "platform/pictures/Graphics.h"

namespace mawarin {

// A 16 x 8 badge showing the mark of the system the program is built for: one tile of the
// picture TargetSystemPict.
class TargetSystemDisplay : public Canvas {
 public:
  void Event_Paint(Graphics& g) override;
  virtual std::string VersionInfo() const;
};

}  // namespace mawarin
