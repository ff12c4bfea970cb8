#pragma once

// Inside the platform only: a MouseCursor as the window system shows it.

#include <QCursor>

#include "platform/pictures/MouseCursor.h"

namespace mawarin {

// The cursor for a window of that device pixel ratio: its dense image where the ratio is above
// 1, at the ratio's size, with the hot spot on the same point of the drawing.
QCursor NativeCursor(const MouseCursor& cursor, qreal ratio);

}  // namespace mawarin
