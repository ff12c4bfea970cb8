#pragma once

#include <cstdint>

#include "kit/CounterPicture.h"
#include "kit/OffscreenCanvas.h"
#include "platform/pictures/Picture.h"

namespace mawarin {

// The left-hand panel: the history of the current game, one line per stop with its turns, error
// and points, and a marker on the line whose stop is under way. The main window calls it; it
// has no events and no state machine of its own.
class GamePanelL : public OffscreenCanvas {
 public:
  virtual void DisplayReset();
  virtual void DisplayLine(std::int32_t turns, std::int32_t error);
  virtual void StartLine();

 protected:
  void PaintOffscreen() override;
  void OffscreenCreated() override;

  Ref<Picture> ItsLinePicture;
  std::int32_t ItsTurnCount = 0;
  Ref<CounterPicture> ItsTargetCounter;
  Ref<CounterPicture> ItsErrorCounter;
  Ref<CounterPicture> ItsScoreCounter;

 private:
  bool CanDraw() const { return IsOffscreenAveil && ItsLinePicture; }
  Ref<CounterPicture> NewCounter(std::int32_t right, std::int32_t most) const;
};

}  // namespace mawarin
