/*
 * Drives a picture button from the canvas's mouse events. A press on the hit area arms it, a drag
 * shows it pushed only while over that area, and a release while pushed raises Action. Opening
 * takes the backdrop as all three state pictures, clears it and raises SetUp. Each change of IsHot
 * swaps the hover cursor and raises MouseIn or MouseOut.
 */
#include "kit/PictureButton.h"

#include "platform/base/Color.h"
#include "platform/pictures/Graphics.h"
#include "platform/windows/InputState.h"

namespace mawarin {

std::string PictureButton::VersionInfo() const { return "2026-12-12,1"; }

void PictureButton::Event_Open() {
  PictureOnEnabled = Backdrop();
  PictureOnDisabled = Backdrop();
  PictureOnPushed = Backdrop();
  SetBackdrop(Ref<Picture>());
  MaskPicture.Clear();
  ButtonCursor.Clear();
  SelfDisableMode = false;
  ButtonEnabled = true;
  ButtonPushed = false;
  ButtonActive = false;
  CursorOn = false;
  SetUp.Raise(*this);
}

void PictureButton::ButtonEnable() {
  ButtonEnabled = true;
  Refresh(false);
  CursorUpdate();
}

void PictureButton::ButtonDisable() {
  ButtonEnabled = false;
  Refresh(false);
  CursorUpdate();
}

void PictureButton::SetMask(const Ref<Picture>& picture) {
  const Picture& source = *picture;
  // The mask is a one-bit picture of the source's size, drawn with the old renderer.
  Ref<Picture> mask = Picture::Create(source.Width(), source.Height(), 1);
  const Ref<Graphics> g = mask->Graphics();
  g->SetUseOldRenderer(true);
  g->DrawPicture(picture, 0, 0);
  MaskPicture = mask;
}

bool PictureButton::PassesPressTest(std::int32_t x, std::int32_t y) const {
  if (!MaskPicture) return true;
  // With no mask the whole button answers. With a mask, any pixel darker than half value counts as
  // a hit.
  return MaskPicture->Graphics()->Pixel(x, y).Value() < 0.5;
}

bool PictureButton::PassesHoverTest(std::int32_t x, std::int32_t y) const {
  // Needs exact black, stricter than the press test. It is only reached with a mask, because IsHot
  // checks for one first.
  return MaskPicture->Graphics()->Pixel(x, y) == RGB(0, 0, 0);
}

bool PictureButton::IsInside(std::int32_t x, std::int32_t y) const {
  return x >= 0 && x < Width() && y >= 0 && y < Height();
}

bool PictureButton::Event_MouseDown(std::int32_t x, std::int32_t y) {
  if (!ButtonEnabled) return false;
  if (PassesPressTest(x, y)) {
    ButtonPushed = true;
    ButtonActive = true;
    Refresh(false);
  }
  // Taken even off the hit area, so that the rest of this press stays with the button.
  return true;
}

void PictureButton::Event_MouseDrag(std::int32_t x, std::int32_t y) {
  if (!ButtonActive) return;
  const bool on_button = IsInside(x, y) && PassesPressTest(x, y);
  if (on_button != ButtonPushed) ShowPushed(on_button);
}

void PictureButton::ShowPushed(bool pushed) {
  ButtonPushed = pushed;
  Refresh(false);
}

void PictureButton::Event_MouseUp(std::int32_t, std::int32_t) {
  if (ButtonActive) {
    if (ButtonPushed) {
      ButtonPushed = false;
      // Disabled before Action is raised, so the handler already sees the button off and may
      // enable it again.
      if (SelfDisableMode) ButtonEnabled = false;
      Refresh(false);
      Action.Raise(*this);
    }
    ButtonActive = false;
  }
  CursorUpdate();
}

void PictureButton::Event_MouseMove(std::int32_t, std::int32_t) {
  // The cursor is left alone while a button is held; the release updates it.
  if (!IsMouseButtonDown()) CursorUpdate();
}

void PictureButton::Event_MouseExit() {
  // Acts only while a press is active and the hover cursor is on.
  if (!(ButtonActive && CursorOn)) return;
  SetMouseCursor(Ref<mawarin::MouseCursor>());
  MouseOut.Raise(*this);
  CursorOn = false;
}

void PictureButton::Event_Paint(Graphics& g) {
  // Disabled wins over pushed.
  const Ref<Picture>& picture = !ButtonEnabled ? PictureOnDisabled : ButtonPushed ? PictureOnPushed : PictureOnEnabled;
  // A state without a picture shows nothing.
  if (picture) g.DrawPicture(picture, 0, 0);
}

bool PictureButton::IsHot() const {
  if (!ButtonCursor || !ButtonEnabled) return false;
  if (!MaskPicture) return true;
  // Mouse coordinates are the window's; subtracting the position makes them local to the button.
  const std::int32_t x = MouseX() - Left();
  const std::int32_t y = MouseY() - Top();
  return IsInside(x, y) && PassesHoverTest(x, y);
}

void PictureButton::CursorUpdate() {
  const bool hot = IsHot();
  if (hot && !CursorOn) {
    SetMouseCursor(ButtonCursor);
    MouseIn.Raise(*this);
    CursorOn = true;
  } else if (!hot && CursorOn) {
    SetMouseCursor(Ref<mawarin::MouseCursor>());
    MouseOut.Raise(*this);
    CursorOn = false;
  }
}

}  // namespace mawarin
