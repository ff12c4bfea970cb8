#pragma once

namespace mawarin {

// The status with which the platform plugins end a program whose display went away.
inline constexpr int kDisplayLostStatus = 1;

// When the connection to the display breaks (the X server or the Wayland compositor went away),
// Qt's platform plugin says so in one warning and ends the process at once (exit on X11, _exit on
// Wayland): nothing after it runs. Watching Qt's messages for those last words, the program closes
// as the Quit item does, without the display (a window's close touches no widget), saves what it
// would save then, and ends itself with the status the plugin would have given. Used inside the
// platform only.
void WatchForDisplayLoss();

// True once the display has gone: nothing may be shown or hidden any more.
bool DisplayGone();

}  // namespace mawarin
