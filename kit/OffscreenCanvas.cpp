/*
 * Keeps a picture that a subclass paints off screen, and copies it to the canvas on each paint,
 * stretched when the sizes differ. Opening runs Initialize and then raises Created, whose handler
 * is to call CreateOffscreen. Until a picture exists, and after a failed or disposed one, paints
 * fill white.
 */
#include "kit/OffscreenCanvas.h"

#include "kit/Int32.h"
#include "platform/windows/Window.h"

namespace mawarin {

namespace {
std::int32_t SupportedDepth(std::int32_t depth) {
  // Any other depth, 4 for instance, becomes 32.
  return depth == 1 || depth == 8 || depth == 16 || depth == 24 ? depth : 32;
}

std::int32_t Scaled(std::int32_t position, std::int32_t picture_size, std::int32_t control_size) {
  // A control of zero size maps every point to 0 rather than dividing by zero.
  if (control_size == 0) return 0;
  // Point 50 on a 200-wide control over a 400-wide picture gives 50*400/200 = 100; the product
  // wraps in 32 bits.
  return Int32Mul(position, picture_size) / control_size;
}
}  // namespace

std::string OffscreenCanvas::VersionInfo() const { return "2026-12-12,1"; }

void OffscreenCanvas::Event_Open() {
  Initialize();
  Created.Raise(*this);
}

void OffscreenCanvas::Event_Paint(Graphics& g) { PaintCanvas(g); }

void OffscreenCanvas::CreateOffscreen(std::int32_t depth, bool old_renderer) {
  ItsDepth = SupportedDepth(depth);
  // Both fixed sizes must be positive; otherwise the picture takes the canvas size at this moment
  // and does not follow later resizes.
  if (ItsFixedWidth > 0 && ItsFixedHeight > 0) {
    ItsWidth = ItsFixedWidth;
    ItsHeight = ItsFixedHeight;
  } else {
    ItsWidth = Width();
    ItsHeight = Height();
  }
  OffscreenPicture = Picture::Create(ItsWidth, ItsHeight, ItsDepth);
  // After a failed create no picture is kept and all sizes are zero.
  if (!OffscreenPicture) {
    Forget();
    return;
  }
  OffscreenGraphics = OffscreenPicture->Graphics();
  OffscreenGraphics->SetUseOldRenderer(old_renderer);
  IsOffscreenAveil = true;
  OffscreenCreated();
  PaintOffscreen();
  RefreshPicture(false);
}

void OffscreenCanvas::DisposeOffscreen() {
  Forget();
  OffscreenDisposed();
}

void OffscreenCanvas::Forget() {
  ItsDepth = 0;
  ItsWidth = 0;
  ItsHeight = 0;
  OffscreenPicture.Clear();
  OffscreenGraphics.Clear();
  IsOffscreenAveil = false;
}

void OffscreenCanvas::RefreshPicture(bool now) {
  Refresh(false);
  // Refresh only queues a repaint; UpdateNow makes the window draw at once.
  if (now) Window()->UpdateNow();
}

void OffscreenCanvas::PaintCanvas(Graphics& g) {
  if (!IsOffscreenAveil) {
    g.SetForeColor(RGB(255, 255, 255));
    g.FillRect(0, 0, Width(), Height());
  } else if (ItsWidth == Width() && ItsHeight == Height()) {
    g.DrawPicture(OffscreenPicture, 0, 0);
  } else {
    g.DrawPicture(OffscreenPicture, 0, 0, Width(), Height(), 0, 0, ItsWidth, ItsHeight);
  }
}

std::int32_t OffscreenCanvas::GetMouseLocalX() const { return MouseX() - Left(); }
std::int32_t OffscreenCanvas::GetMouseLocalY() const { return MouseY() - Top(); }

std::int32_t OffscreenCanvas::ScaledPosX(std::int32_t x) const { return Scaled(x, ItsWidth, Width()); }
std::int32_t OffscreenCanvas::ScaledPosY(std::int32_t y) const { return Scaled(y, ItsHeight, Height()); }

bool OffscreenCanvas::IsPointIn(std::int32_t x, std::int32_t y) const {
  return x >= 0 && x < Width() && y >= 0 && y < Height();
}

}  // namespace mawarin
