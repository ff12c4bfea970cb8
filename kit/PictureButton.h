#pragma once

#include <cstdint>
#include <string>

#include "platform/widgets/Canvas.h"
#include "platform/base/Event.h"
#include "platform/pictures/MouseCursor.h"
#include "platform/pictures/Picture.h"

namespace mawarin {

// A push button drawn from three pictures (enabled, pushed, disabled). An optional one-bit mask
// limits the part that answers the mouse to its black pixels, and an optional hover cursor is
// shown while the pointer rests on that part of the enabled button.
class PictureButton : public Canvas {
 public:
  virtual void ButtonEnable();
  virtual void ButtonDisable();
  virtual void SetPictureOnEnabled(const Ref<Picture>& picture) { PictureOnEnabled = picture; }
  virtual void SetPictureOnDisabled(const Ref<Picture>& picture) { PictureOnDisabled = picture; }
  virtual void SetPictureOnPushed(const Ref<Picture>& picture) { PictureOnPushed = picture; }
  virtual void SetMask(const Ref<Picture>& picture);
  virtual std::string VersionInfo() const;
  virtual void SetCursor(const Ref<mawarin::MouseCursor>& cursor) { ButtonCursor = cursor; }
  virtual void SetSelfDisable(bool self_disable) { SelfDisableMode = self_disable; }
  virtual bool RefButtonEnable() const { return ButtonEnabled; }

  Event<PictureButton> Action;
  Event<PictureButton> SetUp;
  Event<PictureButton> MouseIn;
  Event<PictureButton> MouseOut;

 protected:
  void Event_MouseExit() override;
  void Event_MouseMove(std::int32_t x, std::int32_t y) override;
  void Event_MouseDrag(std::int32_t x, std::int32_t y) override;
  void Event_MouseUp(std::int32_t x, std::int32_t y) override;
  bool Event_MouseDown(std::int32_t x, std::int32_t y) override;
  void Event_Paint(Graphics& g) override;
  void Event_Open() override;
  virtual void CursorUpdate();

  Ref<Picture> PictureOnEnabled;
  Ref<Picture> PictureOnPushed;
  Ref<Picture> PictureOnDisabled;
  bool ButtonEnabled = true;
  bool ButtonPushed = false;
  Ref<Picture> MaskPicture;
  Ref<mawarin::MouseCursor> ButtonCursor;
  bool CursorOn = false;
  bool SelfDisableMode = false;
  bool ButtonActive = false;

 private:
  bool PassesPressTest(std::int32_t x, std::int32_t y) const;
  bool PassesHoverTest(std::int32_t x, std::int32_t y) const;
  bool IsInside(std::int32_t x, std::int32_t y) const;
  bool IsHot() const;
  void ShowPushed(bool pushed);
};

}  // namespace mawarin
