/*
 * Sets QT_QPA_PLATFORM to xcb when the session is Wayland, the variable is empty or unset, and an
 * X server answers on DISPLAY. Choose takes the environment and the probe as functions, so it
 * works without the process's own environment or a real server.
 */
#include "platform/windows/internal/WindowSystemChoice.h"

#include <stdlib.h>
#include <xcb/xcb.h>

namespace mawarin {

namespace {
bool NonEmpty(const std::optional<std::string>& value) { return value && !value->empty(); }
}  // namespace

std::string WindowSystemChoice::Choose(const Environment& environment, const XServerProbe& x_server_answers) {
  if (NonEmpty(environment("QT_QPA_PLATFORM"))) return {};
  // A non-empty WAYLAND_DISPLAY, or an XDG_SESSION_TYPE of exactly "wayland", marks the session;
  // an unset variable compares unequal.
  const bool wayland_session = NonEmpty(environment("WAYLAND_DISPLAY")) || environment("XDG_SESSION_TYPE") == "wayland";
  if (!wayland_session) return {};
  const std::optional<std::string> display = environment("DISPLAY");
  if (!NonEmpty(display) || !x_server_answers(*display)) return {};
  return "xcb";
}

void WindowSystemChoice::Apply() {
  const std::string choice = Choose(
      [](const std::string& name) -> std::optional<std::string> {
        const char* value = getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
      XServerAnswers);
  // Choose returns empty whenever the variable holds a value, so overwriting only replaces one
  // that is unset or empty.
  if (!choice.empty()) setenv("QT_QPA_PLATFORM", choice.c_str(), 1);
}

bool WindowSystemChoice::XServerAnswers(const std::string& display) {
  // xcb_connect returns a connection object even when it fails, so the object is checked for an
  // error and disconnected either way.
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

}  // namespace mawarin
