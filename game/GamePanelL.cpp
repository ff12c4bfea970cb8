/*
 * Draws the history panel: the background on reset, a start marker for each stop, and a finished
 * line for each stop. A finished line's three counters are drawn into a scratch line picture,
 * which is then copied onto that stop's row. ItsTurnCount picks the row for both StartLine and
 * DisplayLine; StartLine raises it and DisplayReset zeroes it, so DisplayLine must come after its
 * StartLine. Stops past the last line are still counted but not drawn.
 */
#include "game/GamePanelL.h"

#include "game/Resources.h"
#include "game/StopPoints.h"
#include "game/ViewGeometry.h"
#include "platform/pictures/Graphics.h"

namespace mawarin {

namespace {

namespace panel = view_geometry::history_panel;

}  // namespace

Ref<CounterPicture> GamePanelL::NewCounter(std::int32_t right, std::int32_t most) const {
  Ref<CounterPicture> counter = New<CounterPicture>(ItsLinePicture, Digit2Pict(), right, 0, "R");
  counter->SetRange(0, most);
  counter->SetVisible(true);
  return counter;
}

void GamePanelL::OffscreenCreated() {
  ItsLinePicture = Picture::Create(panel::kLineWidth, panel::kLineHeight, ItsDepth);
  ItsLinePicture->Graphics()->SetUseOldRenderer(true);
  // The ranges fit what a stop can yield: up to 99 turns, an error of at most 16 of the disc's 32
  // positions, and at most 10 points.
  ItsTargetCounter = NewCounter(panel::kTurnsRight, 99);
  ItsErrorCounter = NewCounter(panel::kErrorRight, 16);
  ItsScoreCounter = NewCounter(panel::kPointsRight, 10);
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
  if (ItsTurnCount > panel::kLines || !CanDraw()) return;
  OffscreenGraphics->DrawPicture(StartPict(), panel::kMarkerLeft, panel::LineTop(ItsTurnCount));
  RefreshPicture(false);
}

void GamePanelL::DisplayLine(std::int32_t turns, std::int32_t error) {
  if (ItsTurnCount > panel::kLines || !CanDraw()) return;
  ItsLinePicture->Graphics()->DrawPicture(PanelLdPict(), 0, 0);
  ItsTargetCounter->SetValue(turns, true);
  ItsErrorCounter->SetValue(error, true);
  ItsScoreCounter->SetValue(StopPoints(turns, error), true);
  OffscreenGraphics->DrawPicture(ItsLinePicture, panel::kLineLeft, panel::LineTop(ItsTurnCount));
  RefreshPicture(false);
}

}  // namespace mawarin
