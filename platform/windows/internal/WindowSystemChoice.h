#pragma once

#include <functional>
#include <optional>
#include <string>

namespace mawarin {

// Which of Qt's window-system back ends the program runs on, chosen before Qt picks one itself.
//
// On a Wayland session that also offers an X server (XWayland, as GNOME and Plasma do) the
// program runs through X11: only there can it place its windows beside one another, raise them
// and keep the About box's title bar bare. The player's own QT_QPA_PLATFORM always wins, and
// where no X server answers, Qt runs natively on Wayland.
class WindowSystemChoice {
 public:
  // Reads one environment variable; empty when it is not set.
  using Environment = std::function<std::optional<std::string>(const std::string& name)>;
  // Whether an X server answers on that display name.
  using XServerProbe = std::function<bool(const std::string& display)>;

  // The Qt platform to ask for, or empty to leave the choice to Qt.
  static std::string Choose(const Environment& environment, const XServerProbe& x_server_answers);

  // Chooses from the process's own environment and a real connection attempt, and sets
  // QT_QPA_PLATFORM when the choice is X11. Call before the Qt application object is made.
  static void Apply();

  // Whether an X server answers on that display name and lets this user in.
  static bool XServerAnswers(const std::string& display);
};

}  // namespace mawarin
