#pragma once

#include <cstdint>
#include <string>

#include "platform/widgets/Canvas.h"
#include "platform/base/Event.h"
#include "platform/pictures/Graphics.h"
#include "platform/pictures/Picture.h"

namespace mawarin {

// A canvas that owns a picture off screen. A subclass draws its whole content into the picture
// when it likes; a paint only copies the picture to the screen. The picture is made when the
// holder answers Created with CreateOffscreen, so the holder chooses depth and renderer.
class OffscreenCanvas : public Canvas {
 public:
  virtual void CreateOffscreen(std::int32_t depth, bool old_renderer);
  virtual void DisposeOffscreen();
  virtual std::string VersionInfo() const;
  virtual bool RefOffscreenAvail() const { return IsOffscreenAveil; }
  virtual std::int32_t GetMouseLocalX() const;
  virtual std::int32_t GetMouseLocalY() const;
  virtual std::int32_t ScaledPosX(std::int32_t x) const;
  virtual std::int32_t ScaledPosY(std::int32_t y) const;
  virtual bool IsPointIn(std::int32_t x, std::int32_t y) const;

  Event<OffscreenCanvas> Created;

 protected:
  void Event_Open() override;
  void Event_Paint(Graphics& g) override;
  virtual void PaintOffscreen() {}
  virtual void RefreshPicture(bool now);
  virtual void Initialize() {}
  virtual void OffscreenCreated() {}
  virtual void OffscreenDisposed() {}
  virtual void PaintCanvas(Graphics& g);

  Ref<Picture> OffscreenPicture;
  Ref<Graphics> OffscreenGraphics;
  std::int32_t ItsWidth = 0;
  std::int32_t ItsHeight = 0;
  std::int32_t ItsDepth = 0;
  bool IsOffscreenAveil = false;
  std::int32_t ItsFixedWidth = 0;
  std::int32_t ItsFixedHeight = 0;

 private:
  void Forget();
};

}  // namespace mawarin
