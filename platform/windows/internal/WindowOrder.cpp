/*
 * Keeps every open window in one list, frontmost first, held in a single static vector that all
 * the static methods share. A window that opens goes to index 0. BringToFront takes the window out
 * and puts it back behind the modal entries at the front, unless the window is modal itself.
 * Activated sends activation to the modal box whenever some other window is blocked. A queued
 * check then shows the hidden box again while another window is still in sight.
 */
#include "platform/windows/internal/WindowOrder.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <vector>

#include "platform/windows/internal/PlatformWindow.h"

namespace mawarin {

namespace {

std::vector<ListedWindow>& OpenWindows() {
  // A function-local static, made on first use, so the list exists whenever any method reaches it.
  static std::vector<ListedWindow> windows;
  return windows;
}

}  // namespace

std::size_t WindowOrder::Count() { return OpenWindows().size(); }

ListedWindow WindowOrder::At(std::size_t index) {
  if (index >= Count()) return {};
  return OpenWindows()[index];
}

void WindowOrder::ListOpened(const ListedWindow& opened) { OpenWindows().insert(OpenWindows().begin(), opened); }

void WindowOrder::BringToFront(const ListedWindow& window) {
  // Erasing first keeps each window listed only once; a window not yet listed is simply inserted.
  Unlist(*window.platform);
  std::vector<ListedWindow>& windows = OpenWindows();
  auto at = windows.begin();
  // A non-modal window skips every modal entry at the front, so an open box keeps its place ahead
  // of it; a modal window goes to index 0.
  if (!window.platform->IsModal()) {
    while (at != windows.end() && at->platform->IsModal()) ++at;
  }
  windows.insert(at, window);
}

void WindowOrder::Activated(const ListedWindow& window) {
  const ListedWindow modal = ModalWindow();
  // With no box, or when the box itself was activated, the order changes as usual.
  if (modal && modal.platform != window.platform) {
    KeepModalBoxInSight();
    return;
  }
  BringToFront(window);
}

void WindowOrder::Unlist(const PlatformWindow& window) {
  std::erase_if(OpenWindows(), [&window](const ListedWindow& w) { return w.platform == &window; });
}

void WindowOrder::ReleaseAll() {
  std::vector<ListedWindow> windows;
  // After the swap the list is already empty while the local's entries, and what they hold, are
  // destroyed at the end of scope.
  windows.swap(OpenWindows());
}

ListedWindow WindowOrder::ModalWindow() {
  for (const ListedWindow& w : OpenWindows()) {
    if (w.platform->IsModal()) return w;
  }
  return {};
}

ListedWindow WindowOrder::FrontInSight(const PlatformWindow* except) {
  for (const ListedWindow& w : OpenWindows()) {
    if (w.platform != except && w.platform->InSight()) return w;
  }
  return {};
}

void WindowOrder::KeepModalBoxInSight() {
  // Queued on the application object, so the lambda runs after the current event and reads the
  // list as it stands then.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        const ListedWindow modal = ModalWindow();
        if (modal && !modal.platform->InSight() && FrontInSight(modal.platform)) modal.platform->Show();
      },
      Qt::QueuedConnection);
}

}  // namespace mawarin
