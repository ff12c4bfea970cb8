#pragma once

#include <QGuiApplication>
#include <cmath>

namespace mawarin::test {

// The screen's device pixel ratio that this run of the tests got (QT_SCALE_FACTOR).
inline double ScreenRatio() { return qApp->devicePixelRatio(); }
inline bool ScreenIsDense() { return ScreenRatio() > 1.0; }
// A length of logical pixels in device pixels on this screen.
inline int OnScreen(int logical) { return static_cast<int>(std::lround(logical * ScreenRatio())); }

}  // namespace mawarin::test
