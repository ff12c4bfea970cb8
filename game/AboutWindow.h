#pragma once

#include <cstdint>
#include <string>

#include "kit/TargetSystemDisplay.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Label.h"
#include "platform/windows/Window.h"

namespace mawarin {

// The About box: the icon, the title with the version, a credit line and the target-system badge
// on a small white dialog, shown modally. Any key, or a press anywhere in it, closes it; the icon
// shows the maker's logo while the pointer is over it.
class AboutWindow : public Window {
 public:
  void Layout() override;
  void CreateControls() override;
  virtual void CreateControls0();
  virtual Ref<Label> AppName() const;
  virtual Ref<Label> AppCopy() const;
  virtual Ref<Canvas> AppIcon() const;
  virtual Ref<mawarin::TargetSystemDisplay> TheTargetSystemDisplay() const;
  virtual void AppIcon_MouseExit(Canvas& sender);
  virtual void AppIcon_MouseEnter(Canvas& sender);
  bool Event_KeyDown(const std::string& key) override;
  bool Event_MouseDown(std::int32_t x, std::int32_t y) override;

 private:
  Ref<Label> NewLabel(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width,
                      const std::string& text);
};

namespace implicit {
// The About box that is open now, or a new one built when there is none.
Ref<mawarin::AboutWindow> AboutWindow();
}  // namespace implicit

}  // namespace mawarin
