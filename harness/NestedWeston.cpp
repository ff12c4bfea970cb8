/*
 * Brings up a private X server and runs Weston on it, drawing its output into an X window. The
 * start then waits until that window is viewable and Weston's Wayland socket exists. The
 * constructor makes the X screen a margin larger than the output, and StartCompositor gives Weston
 * its own runtime folder. Any failure ends the start and leaves its reason in error_. Environment
 * then points Wayland clients at the socket, and EnterPointer moves the X pointer into the output
 * so that input reaches Weston.
 */
#include "harness/NestedWeston.h"

#include <signal.h>

#include <chrono>

#include "harness/WaitUntil.h"
#include "harness/XClient.h"

namespace mawarin::harness {
namespace {

using namespace std::chrono_literals;

// Room on the X screen beside the compositor's window, for the pointer to come in from.
constexpr int kMargin = 64;
// The title of the window that StartCompositor looks for to know that the output is up.
constexpr const char* kOutputTitle = "Weston Compositor - screen0";

}  // namespace

// The output sits at the X screen's origin, and the screen is kMargin larger each way, leaving
// room to the right of and below it.
NestedWeston::NestedWeston(Options options) : output_{0, 0, options.width, options.height} {
  display_ = std::make_unique<VirtualDisplay>(VirtualDisplay::Options{.width = options.width + kMargin,
                                                                      .height = options.height + kMargin,
                                                                      .log_folder = options.log_folder});
  if (!display_->Ok()) {
    error_ = display_->Error();
    return;
  }
  StartCompositor(options);
}

// Weston is stopped before the X server it draws on goes away.
NestedWeston::~NestedWeston() {
  compositor_.Stop();
  display_.reset();
}

bool NestedWeston::StartCompositor(const Options& options) {
  try {
    // A folder that cannot be made throws, which ends the start with an error.
    runtime_folder_.emplace("mawarin-runtime");  // private to the user, as the session's is
  } catch (const std::runtime_error&) {
    error_ = "cannot make a runtime folder for Weston";
    return false;
  }
  std::map<std::string, std::string> environment = display_->Environment();
  // Weston makes its socket in this folder, and the wait below checks for the socket there.
  environment["XDG_RUNTIME_DIR"] = runtime_folder_->Path().string();
  const std::filesystem::path log =
      options.log_folder.empty() ? std::filesystem::path() : options.log_folder / "weston.log";
  // No idle time: the screen locker never covers the game in a long test.
  compositor_ = ChildProcess({.arguments = {"weston", "--backend=x11-backend.so", "--use-pixman", "--no-config",
                                            "--idle-time=0", "--socket=" + socket_,
                                            "--width=" + std::to_string(options.width),
                                            "--height=" + std::to_string(options.height),
                                            "--scale=" + std::to_string(options.scale)},
                              .environment = environment,
                              .unset = {"WAYLAND_DISPLAY", "WAYLAND_SOCKET"},
                              .output = log});
  if (compositor_.Pid() == 0) {
    error_ = "cannot start weston (is it installed?)";
    return false;
  }
  XClient x(display_->Name());
  // The wait also ends when Weston exits, so a failed start is seen at once rather than after 30
  // s. The check after the wait tells the two cases apart.
  const bool up = WaitUntil(
      [&] {
        if (!compositor_.Running()) return true;
        const XClient::WindowId window = x.FindWindow(kOutputTitle);
        return window != 0 && x.Viewable(window) && std::filesystem::exists(runtime_folder_->Path() / socket_);
      },
      30s);
  if (!up || !compositor_.Running()) {
    error_ = "weston did not come up on " + display_->Name();
    return false;
  }
  return true;
}

std::map<std::string, std::string> NestedWeston::Environment() const {
  std::map<std::string, std::string> environment = display_->Environment();
  // DISPLAY is dropped, so a client reaches the compositor through the Wayland socket alone.
  environment.erase("DISPLAY");
  environment["WAYLAND_DISPLAY"] = socket_;
  environment["XDG_RUNTIME_DIR"] = runtime_folder_ ? runtime_folder_->Path().string() : std::string();
  return environment;
}

bool NestedWeston::EnterPointer(XTools& tools) const {
  // The first move lands kMargin/2 beyond the output's right and bottom, still on the X screen.
  // The second goes to the output's centre, for example (512, 384) for the default 1024 × 768
  // output at the origin.
  return tools.Xdotool({"mousemove", std::to_string(output_.Right() + kMargin / 2),
                        std::to_string(output_.Bottom() + kMargin / 2)}) &&
         tools.Xdotool({"mousemove", std::to_string(output_.x + output_.width / 2),
                        std::to_string(output_.y + output_.height / 2)});
}

// Sends the signal only: the pid stays held, and the destructor's Stop reaps the process.
void NestedWeston::Kill() { compositor_.Signal(SIGKILL); }

}  // namespace mawarin::harness
