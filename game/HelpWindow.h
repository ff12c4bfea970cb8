#pragma once

#include <cstdint>

#include "platform/widgets/TabPanel.h"
#include "platform/widgets/TextArea.h"
#include "platform/windows/Window.h"

namespace mawarin {

// The help window: six tabbed pages of read-only text beside the game. While it is in front the
// File menu's close item (Cmd+W) closes it.
class HelpWindow : public Window {
 public:
  void Layout() override;
  void CreateControls() override;
  virtual void CreateControls0();
  virtual Ref<TabPanel> TabPanel1() const;
  virtual Ref<TextArea> EditField1() const;
  virtual Ref<TextArea> EditField2() const;
  virtual Ref<TextArea> EditField3() const;
  virtual Ref<TextArea> EditField4() const;
  virtual Ref<TextArea> EditField5() const;
  virtual Ref<TextArea> EditField6() const;
  void AddMenuHandlers() override;
  void Event_EnableMenuItems() override;
  virtual bool FileClose_Action();

 private:
  Ref<TextArea> EditField(std::int32_t page) const;
};

namespace implicit {
// The help window that is open now, or a new one built when there is none.
Ref<mawarin::HelpWindow> HelpWindow();
}  // namespace implicit

}  // namespace mawarin
