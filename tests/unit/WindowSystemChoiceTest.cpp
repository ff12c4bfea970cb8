/*
 * Checks that WindowSystemChoice::Choose returns "xcb" only for a Wayland session that also offers
 * a non-empty DISPLAY whose X server answers, and only when QT_QPA_PLATFORM is unset or empty; in
 * every other case it returns an empty string and leaves the choice to Qt. The environment and the
 * X server are both passed in as functions, so each table case feeds a map lookup and a canned
 * answer while recording which displays were asked. The second test calls the real XServerAnswers
 * with displays that have no server behind them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/windows/internal/WindowSystemChoice.h"

namespace mawarin {
namespace {

using Variables = std::map<std::string, std::string>;

struct Case {
  const char* what;
  Variables environment;
  // What the probe function returns in this case, whatever display it is handed.
  bool x_server_answers;
  std::string expected;  // empty: Qt chooses
  bool probes;           // whether the X server is asked at all
};

TEST(WindowSystemChoice, RunsThroughX11WhereAWaylandSessionOffersAnXServerAndThePlayerChoseNothing) {
  const std::vector<Case> cases = {
      {"Wayland session with XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true, "xcb", true},
      {"session type alone says Wayland", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, true, "xcb", true},
      {"the X server does not answer", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, false, "", true},
      {"no X display at all", {{"WAYLAND_DISPLAY", "wayland-0"}}, true, "", false},
      {"an empty X display", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, true, "", false},
      {"the player asks for Wayland",
       {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true, "", false},
      {"the player asks for X11 with a fallback",
       {{"QT_QPA_PLATFORM", "xcb;wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true, "", false},
      {"an empty choice is no choice",
       {{"QT_QPA_PLATFORM", ""}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true, "xcb", true},
      {"an X11 session is left to Qt", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, true, "", false},
      {"a bare X display is left to Qt", {{"DISPLAY", ":0"}}, true, "", false},
  };
  for (const Case& c : cases) {
    // Names the failing case in gtest's output, since all cases share one test.
    SCOPED_TRACE(c.what);
    std::vector<std::string> probed;
    const std::string chosen = WindowSystemChoice::Choose(
        [&](const std::string& name) -> std::optional<std::string> {
          const auto found = c.environment.find(name);
          // An absent variable is nullopt, which differs from a present empty one; the empty
          // DISPLAY and empty QT_QPA_PLATFORM cases depend on that difference.
          if (found == c.environment.end()) return std::nullopt;
          return found->second;
        },
        [&](const std::string& display) {
          probed.push_back(display);
          return c.x_server_answers;
        });
    EXPECT_EQ(chosen, c.expected);
    // Checks that Choose asks the X server only when its answer can still change the result.
    EXPECT_EQ(!probed.empty(), c.probes);
    if (!probed.empty()) {
      // The probe must run exactly once and with the DISPLAY value. Every case that probes defines
      // DISPLAY, so at() cannot throw here.
      EXPECT_EQ(probed, std::vector<std::string>{c.environment.at("DISPLAY")});
    }
  }
}

TEST(WindowSystemChoice, AnXServerThatIsNotThereDoesNotAnswer) {
  // A numbered display with no server and a string that is no display name must both come back
  // false.
  EXPECT_FALSE(WindowSystemChoice::XServerAnswers(":65000"));
  EXPECT_FALSE(WindowSystemChoice::XServerAnswers("not a display"));
}

}  // namespace
}  // namespace mawarin
