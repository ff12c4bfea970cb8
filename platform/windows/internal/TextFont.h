#pragma once

// Inside the platform only: the Qt font behind a control's TextFont and TextSize.

#include <QFont>
#include <cstdint>
#include <string>

namespace mawarin {

// "System" is the platform's user-interface font; any other name is a font family. Sizes are in
// pixels, the platform's text unit, since every layout is given in pixels; 0 keeps the size of
// the user-interface font.
QFont TextFont(const std::string& name, std::int32_t size);

// The user-interface typeface of the program: the menus, the controls' "System" font, and the
// captions in the pictures share it.
inline constexpr const char* kSystemTypeface = "Noto Sans CJK JP";

// Makes it the application's font; says so on standard error, once, when it is not installed.
void UseSystemTypeface();

}  // namespace mawarin
