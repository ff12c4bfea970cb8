#pragma once

// Inside the platform only: where AsyncAltKey reads the keyboard.

namespace mawarin {

// The Option key as read from the keyboard, unless a test installs a reader of its own
// (WindowsSeams.h). nullptr puts the keyboard back.
using AltKeyReader = bool (*)();
void UseAltKeyReader(AltKeyReader reader);

}  // namespace mawarin
