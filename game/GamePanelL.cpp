#include "game/GamePanelL.h"

#include "game/Resources.h"
#include "game/StopPoints.h"
#include "platform/pictures/Graphics.h"

namespace mawarin {

namespace {

constexpr std::int32_t kLines = 10;
constexpr std::int32_t kLineWidth = 52;
constexpr std::int32_t kLineHeight = 11;
constexpr std::int32_t kLineX = 12;
constexpr std::int32_t kMarkerX = 14;

constexpr std::int32_t kTurnsRight = 15;
constexpr std::int32_t kErrorRight = 32;
constexpr std::int32_t kPointsRight = 52;

std::int32_t LineTop(std::int32_t line) { return 3 + 12 * line; }

}  // namespace

Ref<CounterPicture> GamePanelL::NewCounter(std::int32_t right, std::int32_t most) const {
  Ref<CounterPicture> counter = New<CounterPicture>(ItsLinePicture, Digit2Pict(), right, 0, "R");
  counter->SetRange(0, most);
  counter->SetVisible(true);
  return counter;
}

void GamePanelL::OffscreenCreated() {
  ItsLinePicture = Picture::Create(kLineWidth, kLineHeight, ItsDepth);
  ItsLinePicture->Graphics()->SetUseOldRenderer(true);
  ItsTargetCounter = NewCounter(kTurnsRight, 99);
  ItsErrorCounter = NewCounter(kErrorRight, 16);
  ItsScoreCounter = NewCounter(kPointsRight, 10);
}

void GamePanelL::PaintOffscreen() { OffscreenGraphics->DrawPicture(PanelLPict(), 0, 0); }

void GamePanelL::DisplayReset() {
  ItsTurnCount = 0;
  if (!CanDraw()) return;
  PaintOffscreen();
  RefreshPicture(false);
}

void GamePanelL::StartLine() {
  ++ItsTurnCount;
  if (ItsTurnCount > kLines || !CanDraw()) return;
  OffscreenGraphics->DrawPicture(StartPict(), kMarkerX, LineTop(ItsTurnCount));
  RefreshPicture(false);
}

void GamePanelL::DisplayLine(std::int32_t turns, std::int32_t error) {
  if (ItsTurnCount > kLines || !CanDraw()) return;
  ItsLinePicture->Graphics()->DrawPicture(PanelLdPict(), 0, 0);
  ItsTargetCounter->SetValue(turns, true);
  ItsErrorCounter->SetValue(error, true);
  ItsScoreCounter->SetValue(StopPoints(turns, error), true);
  OffscreenGraphics->DrawPicture(ItsLinePicture, kLineX, LineTop(ItsTurnCount));
  RefreshPicture(false);
}

}  // namespace mawarin
