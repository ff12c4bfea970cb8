/*
 * Builds and runs the help window. Layout sets its size, title, frame and buttons, and
 * CreateControls0 adds a tab panel with one text area per help page, each filled from HelpText.
 * Each text area is registered under a page-numbered name, and the accessors look the controls up
 * by those same names. While the window is in front, its close menu item is enabled and its
 * handler closes the window.
 */
#include "game/HelpWindow.h"

#include <string>

#include "game/Appl.h"
#include "game/HelpTexts.h"

namespace mawarin {

namespace {
constexpr std::int32_t kTabTextSize = 9;
constexpr std::int32_t kTextSize = 12;

// Creation and lookup both build names here, so they stay in step: page 3 gives "EditField3".
std::string EditFieldName(std::int32_t page) { return "EditField" + std::to_string(page); }
}  // namespace

void HelpWindow::Layout() {
  SetSize(400, 370);
  SetTitle("まわりんの説明");
  SetBackColor(RGB(255, 255, 255));
  SetHasBackColor(true);
  SetCloseButton(true);
  SetMinimizeButton(true);
  SetMaximizeButton(false);
  SetFrame(Frame::kDocument);
  SetVisible(true);
}

void HelpWindow::CreateControls() { CreateControls0(); }

void HelpWindow::CreateControls0() {
  Ref<TabPanel> panel = New<TabPanel>();
  AddControl(panel, "TabPanel1");
  panel->SetTextSize(kTabTextSize);
  panel->SetTextFont("System");
  // Starting one pixel down with height 369 fills the window's height of 370.
  panel->SetBounds(0, 1, 400, 369);
  panel->SetCaptions(HelpCaptions());

  // Pages are numbered from 1, and each text area goes on the page of the same number.
  for (std::int32_t page = 1; page <= kHelpPageCount; ++page) {
    Ref<TextArea> text = New<TextArea>();
    AddControl(text, EditFieldName(page));
    text->SetTextSize(kTextSize);
    text->SetTextFont("System");
    text->SetBounds(6, 23, 388, 342);
    panel->PlaceOnPage(text, page);
    text->SetText(HelpText(page));
  }
}

Ref<TabPanel> HelpWindow::TabPanel1() const { return RefCast<TabPanel>(FindControl("TabPanel1")); }

Ref<TextArea> HelpWindow::EditField(std::int32_t page) const {
  return RefCast<TextArea>(FindControl(EditFieldName(page)));
}

Ref<TextArea> HelpWindow::EditField1() const { return EditField(1); }
Ref<TextArea> HelpWindow::EditField2() const { return EditField(2); }
Ref<TextArea> HelpWindow::EditField3() const { return EditField(3); }
Ref<TextArea> HelpWindow::EditField4() const { return EditField(4); }
Ref<TextArea> HelpWindow::EditField5() const { return EditField(5); }
Ref<TextArea> HelpWindow::EditField6() const { return EditField(6); }

void HelpWindow::AddMenuHandlers() {
  // Returning true from FileClose_Action reports the command as handled.
  AddMenuHandler("FileClose", [this] { return FileClose_Action(); });
}

// Runs each time the menus are enabled, so the close item is on whenever this window is in front.
void HelpWindow::Event_EnableMenuItems() { FileClose()->SetEnabled(true); }

bool HelpWindow::FileClose_Action() {
  Close();
  return true;
}

namespace implicit {
Ref<mawarin::HelpWindow> HelpWindow() { return ImplicitInstance<mawarin::HelpWindow>(); }
}  // namespace implicit

}  // namespace mawarin
