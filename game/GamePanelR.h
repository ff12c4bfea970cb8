#pragma once

#include <cstdint>

#include "kit/CounterPicture.h"
#include "kit/OffscreenCanvas.h"
#include "platform/base/Event.h"
#include "platform/sound/Sound.h"

namespace mawarin {

// The right-hand panel: the game's sequencer, and the score and record on show. It decides when
// a game may start, when each of its ten stops begins, when the mark appears and when the game
// ends; it commands the disc only through its events, which the main window relays.
class GamePanelR : public OffscreenCanvas {
 public:
  virtual void GameStep();
  virtual void GameStart();
  virtual bool IsGameReady() const;
  virtual void WheelStopped(std::int32_t turns, std::int32_t error);
  virtual void SetRecord(std::int32_t record);
  virtual std::int32_t GetRecord() const;
  virtual void Terminate();

  Event<GamePanelR> WheelStart;
  Event<GamePanelR> WheelSet;
  Event<GamePanelR> WheelReset;
  Event<GamePanelR> ChangeStatus;
  Event<GamePanelR> GameStarted;
  Event<GamePanelR, std::int32_t> RecordChanged;

 protected:
  void PaintOffscreen() override;
  void Initialize() override;
  void OffscreenCreated() override;

  std::int32_t ItsGamePhase = 0;
  std::int32_t ItsSubPhase = 0;
  std::int32_t ItsTurnCount = 0;
  std::int32_t ItsTargetIndex = 0;
  Ref<CounterPicture> ItsScoreCounter;
  Ref<CounterPicture> ItsRecordCounter;
  bool ItsCounterUpdated = false;
  Ref<Sound> ItsEndSound;
  bool ItsRecordUpdated = false;

 private:
  void CarryOutPhase();
  void WarmUp();
  void Idle();
  void BeginGame();
  void MarkDelay();
  void WaitForStop();
  void Pause();
  void EndGame();

  bool HasCounters() const { return ItsScoreCounter && ItsRecordCounter; }
  Ref<CounterPicture> NewCounter(std::int32_t y) const;
};

}  // namespace mawarin
