/*
 * Builds the modal about dialog. Layout gives it a 200 x 80 white window with a dialog frame and
 * no title-bar buttons, and CreateControls adds two labels, an icon canvas and a badge. Each
 * control is added under a name, and the accessor methods find it again by that name through
 * FindControl. Hovering over the icon swaps its backdrop between two pictures, and any key or
 * mouse press closes the window.
 */
#include "game/AboutWindow.h"

#include "game/Resources.h"
#include "game/Version.h"

namespace mawarin {

namespace {
constexpr std::int32_t kLabelHeight = 16;
constexpr std::int32_t kLabelTextSize = 12;
constexpr const char* kCredit = "© 2026 まわりん開発チーム";
}  // namespace

void AboutWindow::Layout() {
  SetSize(200, 80);
  SetTitle("まわりんについて");
  SetBackColor(RGB(255, 255, 255));
  SetHasBackColor(true);
  SetCloseButton(false);
  SetMinimizeButton(false);
  SetMaximizeButton(false);
  SetFrame(Frame::kModalDialog);
  SetVisible(true);
}

void AboutWindow::CreateControls() { CreateControls0(); }

Ref<Label> AboutWindow::NewLabel(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width,
                                 const std::string& text) {
  // The label is added to the window first, then styled. Every label shares one height (16) and
  // one text size (12).
  Ref<Label> label = New<Label>();
  AddControl(label, name);
  label->SetTextSize(kLabelTextSize);
  label->SetBounds(left, top, width, kLabelHeight);
  label->SetTextFont("System");
  label->SetTextColor(RGB(0, 0, 0));
  label->SetText(text);
  return label;
}

void AboutWindow::CreateControls0() {
  // These names are the keys the accessors below look up. If a name is changed here but not in its
  // accessor, that accessor will not find the control.
  NewLabel("AppName", 64, 24, 100, std::string("まわりん ") + ProgramVersion());
  NewLabel("AppCopy", 16, 56, 180, kCredit);

  Ref<Canvas> icon = New<Canvas>();
  AddControl(icon, "AppIcon");
  // This is also the picture that MouseExit puts back, so the icon returns to how it started.
  icon->SetBackdrop(IconPict());
  icon->SetBounds(16, 16, 32, 32);
  icon->MouseExit.Bind([this](Canvas& sender) { AppIcon_MouseExit(sender); });
  icon->MouseEnter.Bind([this](Canvas& sender) { AppIcon_MouseEnter(sender); });

  Ref<mawarin::TargetSystemDisplay> badge = New<mawarin::TargetSystemDisplay>(TargetSystemPict);
  AddControl(badge, "TheTargetSystemDisplay");
  // The badge starts at left 180 and is 16 wide, so it ends at 196, inside the 200-wide window.
  badge->SetBounds(180, 3, 16, 8);
}

Ref<Label> AboutWindow::AppName() const { return RefCast<Label>(FindControl("AppName")); }
Ref<Label> AboutWindow::AppCopy() const { return RefCast<Label>(FindControl("AppCopy")); }
Ref<Canvas> AboutWindow::AppIcon() const { return RefCast<Canvas>(FindControl("AppIcon")); }
Ref<TargetSystemDisplay> AboutWindow::TheTargetSystemDisplay() const {
  return RefCast<mawarin::TargetSystemDisplay>(FindControl("TheTargetSystemDisplay"));
}

void AboutWindow::AppIcon_MouseExit(Canvas& sender) { sender.SetBackdrop(IconPict()); }

void AboutWindow::AppIcon_MouseEnter(Canvas& sender) { sender.SetBackdrop(KestraworkPict()); }

// Closes the dialog whatever the key.
bool AboutWindow::Event_KeyDown(const std::string& /*key*/) {
  Close();
  return false;
}

bool AboutWindow::Event_MouseDown(std::int32_t /*x*/, std::int32_t /*y*/) {
  Close();
  return false;
}

namespace implicit {
Ref<mawarin::AboutWindow> AboutWindow() { return ImplicitInstance<mawarin::AboutWindow>(); }
}  // namespace implicit

}  // namespace mawarin
