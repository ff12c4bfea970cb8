/*
 * Reports whether Alt is held by asking Qt for the current keyboard modifiers, through a reader
 * that tests can swap out.
 */
#include "platform/windows/Keyboard.h"

#include <QGuiApplication>

#include "platform/windows/internal/AltKeySource.h"

namespace mawarin {

namespace {

bool KeyboardAlt() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); }

AltKeyReader g_alt_reader = KeyboardAlt;

}  // namespace

bool AsyncAltKey() { return g_alt_reader(); }

// A null reader puts the keyboard reader back.
void UseAltKeyReader(AltKeyReader reader) { g_alt_reader = reader != nullptr ? reader : KeyboardAlt; }

}  // namespace mawarin
