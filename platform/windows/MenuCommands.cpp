/*
 * Carries out menu commands and quitting. Each selection first runs the enabling pass, then offers
 * the command to the frontmost window's handlers before the application's. Quitting closes windows
 * front to back through WindowOrder and stops when one declines. FinishApplication then delivers
 * the application's close and ends the event loop.
 */
#include "platform/windows/MenuCommands.h"

#include <cctype>
#include <vector>

#include "platform/windows/Application.h"
#include "platform/base/HandlerBoundary.h"
#include "platform/windows/internal/EventLoop.h"
#include "platform/windows/internal/PlatformWindow.h"
#include "platform/windows/internal/WindowOrder.h"

namespace mawarin {

void RunMenuEnablingPass() {
  const Ref<Application> app = TheApplication();
  if (!app || !app->MenuBar()) return;
  // Every item restarts from its AutoEnable setting, so states left by an earlier pass do not
  // carry over; the handlers below then adjust them.
  for (const Ref<MenuItem>& item : app->MenuBar()->Descendants()) item->SetEnabled(item->AutoEnable());
  RunHandler("Application.EnableMenuItems", [&] { app->DeliverEnableMenuItems(); });
  if (const ListedWindow front = WindowOrder::At(0)) {
    RunHandler("Window.EnableMenuItems", [&] { front.platform->DeliverEnableMenuItems(); });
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
    const ListedWindow front = WindowOrder::At(0);
    if (front && front.platform->HandleMenuCommand(*item)) return;
    if (const Ref<Application> app = TheApplication()) app->HandleMenuCommand(*item);
  });
  return true;
}

bool TakeMenuShortcut(char letter) {
  const Ref<Application> app = TheApplication();
  if (!app || !app->MenuBar()) return false;
  // For example, letter 'q' gives "Cmd+Q"; the cast through unsigned char keeps toupper defined
  // for negative char values.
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
  while (WindowOrder::Count() > 0) {
    const ListedWindow front = WindowOrder::At(0);
    if (!front.platform->CloseFor(true)) return;  // a window declined: the application stays
    // If the window that agreed to close is still in front, quitting stops instead of asking it
    // again forever.
    if (WindowOrder::At(0).platform == front.platform) return;
  }
  FinishApplication();
}

void QuitWithoutDisplay() {
  std::vector<ListedWindow> windows;
  for (std::size_t i = 0; i < WindowOrder::Count(); ++i) windows.push_back(WindowOrder::At(i));
  // The list is copied first because each close unlists its window; a declined close is ignored
  // here.
  for (const ListedWindow& window : windows) window.platform->CloseFor(true);
  FinishApplication();
}

void FinishApplication() {
  const Ref<Application> app = TheApplication();
  // Once the application has closed, later calls return without delivering its close or quitting
  // the loop again.
  if (app && app->HasClosed()) return;
  if (app) app->DeliverClose();
  EventLoop::Quit(0);
}

}  // namespace mawarin
