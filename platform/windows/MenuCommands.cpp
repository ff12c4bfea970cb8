#include "platform/windows/MenuCommands.h"

#include <cctype>
#include <vector>

#include "platform/windows/Application.h"
#include "platform/base/HandlerBoundary.h"
#include "platform/windows/Runtime.h"
#include "platform/windows/Window.h"

namespace mawarin {

void RunMenuEnablingPass() {
  const Ref<Application> app = TheApplication();
  if (!app || !app->MenuBar()) return;
  for (const Ref<MenuItem>& item : app->MenuBar()->Descendants()) item->SetEnabled(item->AutoEnable());
  RunHandler("Application.EnableMenuItems", [&] { app->DeliverEnableMenuItems(); });
  if (const Ref<Window> front = WindowAt(0)) {
    RunHandler("Window.EnableMenuItems", [&] { front->DeliverEnableMenuItems(); });
  }
}

bool SelectMenuItem(const Ref<MenuItem>& item) {
  RunMenuEnablingPass();
  if (!item || !item->Enabled()) return false;
  if (item->QuitsApplication()) {
    QuitApplication();
    return true;
  }
  RunHandler("menu command", [&] {
    const Ref<Window> front = WindowAt(0);
    if (front && front->HandleMenuCommand(*item)) return;
    if (const Ref<Application> app = TheApplication()) app->HandleMenuCommand(*item);
  });
  return true;
}

bool TakeMenuShortcut(char letter) {
  const Ref<Application> app = TheApplication();
  if (!app || !app->MenuBar()) return false;
  const std::string shortcut = std::string("Cmd+") + static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (const Ref<MenuItem>& item : app->MenuBar()->Descendants()) {
    if (item->KeyboardShortcut() == shortcut) {
      SelectMenuItem(item);
      return true;
    }
  }
  return false;
}

void QuitApplication() {
  while (WindowCount() > 0) {
    const Ref<Window> front = WindowAt(0);
    if (!front->CloseFor(true)) return;  // a window declined: the application stays
    if (WindowAt(0) == front) return;
  }
  FinishApplication();
}

void QuitWithoutDisplay() {
  std::vector<Ref<Window>> windows;
  for (int i = 0; i < WindowCount(); ++i) windows.push_back(WindowAt(i));
  for (const Ref<Window>& window : windows) window->CloseFor(true);
  FinishApplication();
}

void FinishApplication() {
  const Ref<Application> app = TheApplication();
  if (app && app->HasClosed()) return;
  if (app) app->DeliverClose();
  QuitEventLoop();
}

}  // namespace mawarin
