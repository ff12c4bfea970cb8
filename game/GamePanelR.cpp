/*
 * Runs the game's sequence as a phase machine that GameStep advances one step per tick: a short
 * warm-up, then an idle wait for a start request. A game is ten stops, each a random delay before
 * the mark, a wait for the disc's report and a pause, followed by an end that checks the record.
 * ItsSubPhase is the current phase's tick counter or sub-state and is zeroed at every phase
 * change. Orders to the disc leave as events, GameStart and WheelStopped come in from the main
 * window, and the panel repaints only on ticks that set ItsCounterUpdated.
 */
#include "game/GamePanelR.h"

#include <algorithm>

#include "game/Appl.h"
#include "game/Resources.h"
#include "game/StopPoints.h"
#include "game/ViewGeometry.h"
#include "kit/Int32.h"
#include "kit/SoundPlayer.h"
#include "platform/clock/Random.h"

namespace mawarin {

namespace {

namespace panel = view_geometry::score_panel;

enum Phase : std::int32_t {
  kWarmUp = 0,
  kIdle = 1,
  kGameStart = 2,
  kMarkDelay = 3,
  kWaitForStop = 4,
  kPause = 5,
  kGameEnd = 6,
};

// Sub-phases of the idle phase.
constexpr std::int32_t kReady = 1;
// GameStart sets this only while idle and ready; Idle turns it into a game start on the next tick.
constexpr std::int32_t kStartRequested = 2;

constexpr std::int32_t kWarmUpTicks = 8;
constexpr std::int32_t kLongWait = 32;  // before the first stop, after each stop, after the game
constexpr std::int32_t kStops = 10;
constexpr std::int32_t kEndPriority = 5;

// Upper end of both counters; ten perfect stops of 10 points each reach it exactly.
constexpr std::int32_t kTopScore = 100;

// 96 to 159 ticks, uniformly: 6400 is a whole multiple of 64.
std::int32_t MarkDelayTicks() { return 96 + FloorToInt32(Rnd() * 6400) % 64; }

}  // namespace

void GamePanelR::Initialize() {
  ItsEndSound = EndSnd();
  ItsCounterUpdated = false;
  ItsRecordUpdated = false;
  ItsGamePhase = kWarmUp;
  ItsSubPhase = 0;
}

Ref<CounterPicture> GamePanelR::NewCounter(std::int32_t y) const {
  Ref<CounterPicture> counter = New<CounterPicture>(OffscreenPicture, Digit1Pict(), panel::kCounterCentre, y, "C");
  counter->SetRange(0, kTopScore);
  counter->SetValue(0, false);
  return counter;
}

// The counters draw into OffscreenPicture, so they are made only once it exists; until then
// HasCounters is false and GameStep does nothing.
void GamePanelR::OffscreenCreated() {
  ItsScoreCounter = NewCounter(panel::kScoreTop);
  ItsRecordCounter = NewCounter(panel::kRecordTop);
  ItsCounterUpdated = true;
  OffscreenGraphics->DrawPicture(PanelRPict(), 0, 0);
}

void GamePanelR::GameStep() {
  // Without its picture the panel could neither show nor keep a score: it never becomes ready,
  // so no game starts that it could not count.
  if (!HasCounters()) return;
  CarryOutPhase();
  if (ItsCounterUpdated) {
    PaintOffscreen();
    RefreshPicture(false);
    ItsCounterUpdated = false;
  }
}

void GamePanelR::CarryOutPhase() {
  switch (ItsGamePhase) {
    case kWarmUp: WarmUp(); break;
    case kIdle: Idle(); break;
    case kGameStart: BeginGame(); break;
    case kMarkDelay: MarkDelay(); break;
    case kWaitForStop: WaitForStop(); break;
    case kPause: Pause(); break;
    case kGameEnd: EndGame(); break;
    default: break;
  }
}

void GamePanelR::WarmUp() {
  if (ItsSubPhase < kWarmUpTicks) {
    ++ItsSubPhase;
    return;
  }
  ItsScoreCounter->SetVisible(true);
  ItsRecordCounter->SetVisible(true);
  ItsCounterUpdated = true;
  ItsGamePhase = kIdle;
  ItsSubPhase = 0;
}

void GamePanelR::Idle() {
  if (ItsSubPhase == 0) {
    ItsSubPhase = kReady;
    ChangeStatus.Raise(*this);
  } else if (ItsSubPhase == kStartRequested) {
    ItsGamePhase = kGameStart;
    ItsSubPhase = 0;
    ChangeStatus.Raise(*this);
  }
}

// Tick 1 only counts, tick 2 clears the score and raises GameStarted, and once ItsSubPhase reaches
// kLongWait the first stop begins, on the 33rd tick of this phase.
void GamePanelR::BeginGame() {
  if (ItsSubPhase >= kLongWait) {
    ItsTurnCount = 1;
    ItsGamePhase = kMarkDelay;
    ItsSubPhase = 0;
    return;
  }
  if (ItsSubPhase == 1) {
    ItsScoreCounter->SetValue(0, false);
    ItsCounterUpdated = true;
    GameStarted.Raise(*this);
  }
  ++ItsSubPhase;
}

void GamePanelR::MarkDelay() {
  if (ItsSubPhase == 0) {
    WheelStart.Raise(*this);
    // ItsSubPhase then counts up to this delay; with 96, WaitForStop begins 96 ticks after the
    // tick that raised WheelStart.
    ItsTargetIndex = MarkDelayTicks();
    ItsSubPhase = 1;
  } else if (ItsSubPhase < ItsTargetIndex) {
    ++ItsSubPhase;
  } else {
    ItsGamePhase = kWaitForStop;
    ItsSubPhase = 0;
  }
}

void GamePanelR::WaitForStop() {
  // WheelSet goes out once; the phase then holds until WheelStopped moves it on.
  if (ItsSubPhase != 0) return;
  WheelSet.Raise(*this);
  ItsSubPhase = 1;
}

void GamePanelR::Pause() {
  if (ItsSubPhase < kLongWait) {
    ++ItsSubPhase;
    return;
  }
  ++ItsTurnCount;
  // ItsTurnCount starts at 1, so it passes kStops only after the tenth stop's pause.
  ItsGamePhase = ItsTurnCount > kStops ? kGameEnd : kMarkDelay;
  ItsSubPhase = 0;
}

void GamePanelR::EndGame() {
  if (ItsSubPhase == 0) {
    App()->ItsSoundPlayer->PushQueue(ItsEndSound, kEndPriority);
    // When TestHigh reports a new record, ItsRecordUpdated keeps it for Terminate to pass on
    // through RecordChanged.
    if (ItsRecordCounter->TestHigh(ItsScoreCounter->GetValue())) {
      ItsRecordUpdated = true;
      ItsCounterUpdated = true;
    }
    WheelReset.Raise(*this);
    ItsSubPhase = 1;
  } else if (ItsSubPhase < kLongWait) {
    ++ItsSubPhase;
  } else {
    ItsGamePhase = kIdle;
    ItsSubPhase = 0;
  }
}

void GamePanelR::GameStart() {
  if (IsGameReady()) ItsSubPhase = kStartRequested;
}

bool GamePanelR::IsGameReady() const { return ItsGamePhase == kIdle && ItsSubPhase == kReady; }

void GamePanelR::WheelStopped(std::int32_t turns, std::int32_t error) {
  // Reports outside the wait for a stop are dropped, so each mark is scored at most once.
  if (ItsGamePhase != kWaitForStop) return;
  ItsGamePhase = kPause;
  ItsScoreCounter->Increase(StopPoints(turns, error));
  ItsCounterUpdated = true;
}

void GamePanelR::SetRecord(std::int32_t record) {
  if (!HasCounters()) return;
  ItsRecordCounter->SetValue(record, false);
  ItsCounterUpdated = true;
  // A record set from outside is not a new one to hand back at Terminate.
  ItsRecordUpdated = false;
}

std::int32_t GamePanelR::GetRecord() const { return ItsRecordCounter ? ItsRecordCounter->GetValue() : 0; }

void GamePanelR::Terminate() {
  if (ItsRecordUpdated) RecordChanged.Raise(*this, ItsRecordCounter->GetValue());
}

void GamePanelR::PaintOffscreen() {
  if (!HasCounters() || !ItsScoreCounter->RefVisible()) return;
  OffscreenGraphics->DrawPicture(PanelRdPict(), panel::kPatchAt, panel::kPatchAt);
  ItsScoreCounter->DrawPicture();
  ItsRecordCounter->DrawPicture();
}

}  // namespace mawarin
