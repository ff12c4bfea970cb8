#pragma once

// Inside the platform only: where InputState reads the mouse.

#include <QPoint>

class QWidget;

namespace mawarin {

// The button and the pointer as read from the devices, unless a test installs readers of its own
// (WindowsSeams.h). A pointer reader answers in the coordinates of the content widget it is
// given, or of the screen when given none.
using ButtonReader = bool (*)();
using PointerReader = QPoint (*)(const QWidget* content);

// nullptr puts the device back.
void UseButtonReader(ButtonReader reader);
void UsePointerReader(PointerReader reader);

// Counts one more press for MouseButtonPoll, as a press of the device does.
void CountPress();

}  // namespace mawarin
