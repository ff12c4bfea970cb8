#pragma once

#include <functional>
#include <string>

#include "platform/pictures/Graphics.h"
#include "platform/pictures/Picture.h"
#include "platform/widgets/Canvas.h"

namespace mawarin {

// A 16 x 8 badge showing the mark of the system the program is built for: one tile of the
// picture that `picture` gives, asked for at each paint.
class TargetSystemDisplay : public Canvas {
 public:
  explicit TargetSystemDisplay(std::function<Ref<Picture>()> picture);

  void Event_Paint(Graphics& g) override;
  virtual std::string VersionInfo() const;

 private:
  std::function<Ref<Picture>()> picture_;
};

}  // namespace mawarin
