#include "game/GameField.h"

#include <algorithm>
#include <cstdlib>

#include "game/Appl.h"
#include "game/DateCheckerApril.h"
#include "game/Resources.h"
#include "game/ViewGeometry.h"
#include "kit/SoundPlayer.h"
#include "platform/windows/Window.h"

namespace mawarin {

namespace {

namespace disc = view_geometry::disc;

enum Phase : std::int32_t {
  kOpening = 0,
  kReady = 1,
  kReturning = 2,
  kSpinUpStart = 3,
  kSpinningUp = 4,
  kFullSpeed = 5,
  kRunning = 6,
  kStopping = 7,
  kSettling = 8,
  kReporting = 9,
};

constexpr std::int32_t kHalfTurn = 16;
constexpr std::int32_t kMarkLead = 15;
constexpr std::int32_t kMostTurns = 99;
constexpr std::int32_t kSpinUpSpeed = 5;
constexpr std::int32_t kReturnSpeed = 2;

constexpr std::int32_t kStopPriority = 8;
constexpr std::int32_t kHitPriority = 5;
constexpr std::int32_t kLockPriority = 5;

std::int32_t Forward(std::int32_t position) { return (position + 1) % disc::kPositions; }
std::int32_t Backward(std::int32_t position) { return (position + disc::kPositions - 1) % disc::kPositions; }

std::int32_t Distance(std::int32_t mark, std::int32_t arrow) {
  return std::min((disc::kPositions + mark - arrow) % disc::kPositions,
                  (disc::kPositions + arrow - mark) % disc::kPositions);
}

void Queue(const Ref<Sound>& sound, std::int32_t priority) { App()->ItsSoundPlayer->PushQueue(sound, priority); }

}  // namespace

void GameField::Initialize() {
  ItsStopSound = StopSnd();
  ItsHitSound = HitSnd();
  ItsLockSound = LockSnd();
  // The disc and the mark ring are the largest pictures: asked for now, their pixels for a
  // high-DPI screen are on their way while the window is still being built, and the mark's first
  // showing does not hold up a tick.
  WheelPict();
  FieldMarkPict();
  ItsReverseMode = DateChecker::Make<DateCheckerApril>()->IsApplicableDay();
  ItsWheelSpeed = 0;
  ItsWheelWait = 0;
  ItsWheelPosition = 0;
  ItsTargetCount = 0;
  ItsTargetPosition = -1;
  ItsGamePhase = kOpening;
}

void GameField::GameStep() {
  Move();
  CarryOutPhase();
  RepaintWhenChanged();
}

// Most ticks leave the picture as it was (all of them while the disc is at rest): those send
// nothing to the screen, so that the display and its compositor stay idle.
void GameField::RepaintWhenChanged() {
  if (IsOffscreenAveil && ItsFramesShown == FramesToShow()) return;
  PaintOffscreen();
  RefreshPicture(false);
}

void GameField::Move() {
  if (ItsWheelWait > 0) {
    --ItsWheelWait;
    return;
  }
  if (ItsWheelSpeed == 0) return;
  ItsWheelPosition = ItsWheelSpeed > 0 ? Forward(ItsWheelPosition) : Backward(ItsWheelPosition);
  ItsWheelWait = std::abs(ItsWheelSpeed) - 1;
  CountPass();
}

void GameField::CountPass() {
  if (!IsMarkShown() || (ItsWheelPosition + kHalfTurn) % disc::kPositions != ItsTargetPosition) return;
  if (ItsTargetCount < kMostTurns) {
    ++ItsTargetCount;
  } else {
    ItsGamePhase = kStopping;  // nobody stopped it: the disc gives up at the 100th pass
  }
}

void GameField::CarryOutPhase() {
  switch (ItsGamePhase) {
    case kOpening: Opening(); break;
    case kReady: Ready(); break;
    case kReturning: ReturnToZero(); break;
    case kSpinUpStart: SpinUpStart(); break;
    case kSpinningUp: SpinUp(); break;
    case kFullSpeed: FullSpeed(); break;
    case kRunning: Running(); break;
    case kStopping: Stop(); break;
    case kSettling: Settle(); break;
    case kReporting: Report(); break;
    default: break;
  }
}

void GameField::Opening() {
  SetMouseCursor(Wheel1Cursor());
  ItsGamePhase = kReady;
}

void GameField::Ready() {
  ItsWheelSpeed = 0;
  ItsWheelWait = 0;
}

void GameField::ReturnToZero() {
  if (IsMarkShown()) {
    ItsTargetPosition = -1;
    return;
  }
  if (ItsWheelPosition != 0) {
    // The shorter way home; from 16 both are equal and it goes forward.
    if (ItsWheelSpeed == 0) ItsWheelSpeed = ItsWheelPosition > 15 ? kReturnSpeed : -kReturnSpeed;
    return;
  }
  Queue(ItsLockSound, kLockPriority);
  ItsWheelSpeed = 0;
  ItsWheelWait = 0;
  ItsGamePhase = kReady;
}

void GameField::SpinUpStart() {
  ItsTargetPosition = -1;
  ItsWheelSpeed = kSpinUpSpeed;
  ItsGamePhase = kSpinningUp;
}

void GameField::SpinUp() {
  if (ItsWheelSpeed > 1) {
    if (ItsWheelWait == 1) --ItsWheelSpeed;
  } else {
    ItsGamePhase = kFullSpeed;
  }
}

void GameField::FullSpeed() {
  ItsGamePhase = kRunning;
  WheelStarted.Raise(*this);
  SetMouseCursor(Wheel2Cursor());
  ItsMouseStatus = ItsMousePoll.Poll();
}

void GameField::Running() {
  if (IsNewPressOnTheField()) ItsGamePhase = kStopping;
}

bool GameField::IsNewPressOnTheField() {
  if (!ItsMousePoll.Poll()) {
    ItsMouseStatus = false;
    return false;
  }
  if (ItsMouseStatus && !ItsMousePoll.PressedSincePrevious()) return false;
  // A new press is used up here, whether it stops the disc or not.
  ItsMouseStatus = true;
  const Ref<mawarin::Window> frontmost = WindowAt(0);
  return IsPointIn(GetMouseLocalX(), GetMouseLocalY()) && frontmost && frontmost == Window() && IsMarkShown();
}

void GameField::Stop() {
  SetMouseCursor(Wheel1Cursor());
  Queue(ItsStopSound, kStopPriority);
  ItsWheelSpeed = 0;
  ItsTargetError = Distance(ItsTargetPosition, ItsWheelPosition);
  ItsGamePhase = kSettling;
}

void GameField::Settle() { ItsGamePhase = kReporting; }

void GameField::Report() {
  if (ItsTargetError == 0) Queue(ItsHitSound, kHitPriority);
  WheelStopped.Raise(*this);
  ItsWheelWait = 0;
  ItsGamePhase = kReady;
}

bool GameField::IsWheelReady() const { return ItsGamePhase == kReady; }
bool GameField::IsWheelActive() const { return ItsGamePhase == kRunning; }

void GameField::WheelReset() {
  if (IsWheelReady()) ItsGamePhase = kReturning;
}

void GameField::WheelStart() {
  if (IsWheelReady()) ItsGamePhase = kSpinUpStart;
}

void GameField::MouseClick() {
  if (IsWheelActive() && IsMarkShown()) ItsGamePhase = kStopping;
}

void GameField::SetTarget() {
  if (!IsWheelActive() || IsMarkShown()) return;
  ItsTargetPosition = (ItsWheelPosition + kMarkLead) % disc::kPositions;
  ItsTargetCount = 0;
}

void GameField::ToggleReverseMode() {
  if (IsWheelReady()) ItsReverseMode = !ItsReverseMode;
}

std::int32_t GameField::DrawnPosition(std::int32_t position) const {
  return ItsReverseMode ? (disc::kPositions - position) % disc::kPositions : position;
}

GameField::Frames GameField::FramesToShow() const {
  Frames frames;
  if (IsMarkShown()) frames.mark = DrawnPosition(ItsTargetPosition);
  frames.disc = DrawnPosition(ItsWheelPosition);
  // The bottom row shows the disc turning fast: forward, a step every tick or every second tick.
  frames.row = ItsWheelSpeed == 1 || ItsWheelSpeed == 2 ? 1 : 0;
  return frames;
}

void GameField::PaintOffscreen() {
  // A drawing cut short by a picture that cannot be had leaves no whole frames behind.
  ItsFramesShown.reset();
  const Frames frames = FramesToShow();
  Graphics& g = *OffscreenGraphics;
  g.DrawPicture(BackPict(), 0, 0);
  if (frames.mark >= 0) {
    g.DrawPicture(FieldMarkPict(), disc::kMarkAt, disc::kMarkAt, disc::kMarkFrame, disc::kMarkFrame,
                  frames.mark * disc::kMarkFrame, 0, disc::kMarkFrame, disc::kMarkFrame);
  }
  g.DrawPicture(WheelPict(), disc::kDiscAt, disc::kDiscAt, disc::kDiscFrame, disc::kDiscFrame,
                frames.disc * disc::kDiscFrame, frames.row * disc::kDiscFrame, disc::kDiscFrame, disc::kDiscFrame);
  ItsFramesShown = frames;
}

}  // namespace mawarin
