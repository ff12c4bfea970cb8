/*
 * Routes a key press to a window. A modifier key alone is ignored, and any other key brings the
 * window to the front. A Ctrl-held letter is first offered as a menu shortcut, unless the window
 * is modal. Keys left over go to the window as their text.
 */
#include "platform/windows/internal/KeyDelivery.h"

#include <QKeyEvent>
#include <memory>

#include "platform/windows/MenuCommands.h"
#include "platform/windows/internal/PlatformWindow.h"

namespace mawarin {

namespace {

bool IsModifierOnly(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_unknown:
      return true;
    default:
      return false;
  }
}

}  // namespace

void DeliverKey(PlatformWindow& window, QKeyEvent& event) {
  if (IsModifierOnly(event.key())) {
    // Ignoring the event lets Qt pass it on.
    event.ignore();
    return;
  }
  // Holds the window's object until delivery ends, whatever the shortcut or key handler does to
  // it.
  std::shared_ptr<Object> keep = window.KeepAlive();
  window.BroughtToFront();
  const bool command = event.modifiers().testFlag(Qt::ControlModifier);
  if (command && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z && !window.IsModal()) {
    // Maps the key to its capital letter: with Ctrl held, Key_C lies 2 past Key_A and gives 'C'.
    const char letter = static_cast<char>('A' + (event.key() - Qt::Key_A));
    // When no menu item takes the letter, the key falls through to the window as ordinary text.
    if (TakeMenuShortcut(letter)) return;
  }
  window.DeliverKeyDown(event.text().toStdString());
}

}  // namespace mawarin
