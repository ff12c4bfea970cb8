#include "platform/windows/Keyboard.h"

#include <QGuiApplication>
#include <optional>

#include "platform/windows/WindowsSeams.h"

namespace mawarin {

namespace {
std::optional<bool> g_fake_alt;
}

bool AsyncAltKey() {
  if (g_fake_alt) return *g_fake_alt;
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

namespace seams {
void SetAltKey(bool down) { g_fake_alt = down; }
void UseRealAltKey() { g_fake_alt.reset(); }
}  // namespace seams

}  // namespace mawarin
