#pragma once

#include <cstdint>
#include <optional>

#include "kit/OffscreenCanvas.h"
#include "platform/base/Event.h"
#include "platform/windows/InputState.h"
#include "platform/sound/Sound.h"

namespace mawarin {

// The disc in the middle of the main window. It turns through 32 positions, shows the mark that
// the sequencer asks for, and measures the player's stop: the error between arrow and mark and
// the turns, the passes of the point opposite the mark since the mark appeared. It only ever
// talks to the other views through its events; the main window relays them.
class GameField : public OffscreenCanvas {
 public:
  virtual void GameStep();
  virtual bool IsWheelReady() const;
  virtual void WheelReset();
  virtual void WheelStart();
  virtual void MouseClick();
  virtual bool IsWheelActive() const;
  virtual void SetTarget();
  virtual std::int32_t RefTargetCount() const { return ItsTargetCount; }
  virtual std::int32_t RefTargetError() const { return ItsTargetError; }
  virtual void ToggleReverseMode();

  Event<GameField> WheelStarted;
  Event<GameField> WheelStopped;

 protected:
  void Initialize() override;
  void PaintOffscreen() override;

  std::int32_t ItsTargetPosition = -1;
  std::int32_t ItsWheelPosition = 0;
  std::int32_t ItsGamePhase = 0;
  std::int32_t ItsWheelSpeed = 0;
  std::int32_t ItsWheelWait = 0;
  std::int32_t ItsTargetCount = 0;
  std::int32_t ItsTargetError = 0;
  Ref<Sound> ItsStopSound;
  Ref<Sound> ItsHitSound;
  bool ItsReverseMode = false;
  bool ItsMouseStatus = false;
  Ref<Sound> ItsLockSound;

 private:
  void Move();
  void CountPass();
  void CarryOutPhase();

  void Opening();
  void Ready();
  void ReturnToZero();
  void SpinUpStart();
  void SpinUp();
  void FullSpeed();
  void Running();
  void Stop();
  void Settle();
  void Report();

  bool IsMarkShown() const { return ItsTargetPosition >= 0; }
  bool IsNewPressOnTheField();
  std::int32_t DrawnPosition(std::int32_t position) const;

  // What the picture shows of the disc: the whole of what its drawing depends on.
  struct Frames {
    std::int32_t mark = -1;  // the mark's frame; -1: no mark
    std::int32_t disc = 0;   // the disc's frame
    std::int32_t row = 0;    // the row of disc frames
    bool operator==(const Frames&) const = default;
  };
  Frames FramesToShow() const;
  void RepaintWhenChanged();

  // The frames that the picture holds; empty while it holds none whole.
  std::optional<Frames> ItsFramesShown;

  // Shared by the spin-up's "state of this moment" and the running poll, so that a click made
  // while the disc spins up is used up before stops are accepted.
  MouseButtonPoll ItsMousePoll;
};

}  // namespace mawarin
