#pragma once

// A Wayland compositor of the test's own: Weston on its X11 back end, its output a window on a
// private X server (VirtualDisplay, with its session bus), so that real pointer and key input
// reach it through xdotool and its output can be read back from the X server. It has its own
// XDG_RUNTIME_DIR and socket; Weston, the X server and the bus are stopped by their pids.

#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <string>

#include "harness/ChildProcess.h"
#include "harness/ScreenImage.h"
#include "harness/TempFolder.h"
#include "harness/VirtualDisplay.h"
#include "harness/XTools.h"

namespace mawarin::harness {

class NestedWeston {
 public:
  struct Options {
    int width = 1024;  // of the compositor's output, which lies at the X screen's top left
    int height = 768;
    int scale = 1;     // the output's scale, as a desktop set to 200 % has it at 2
    std::filesystem::path log_folder = {};  // where the servers' output goes; empty: discarded
  };

  explicit NestedWeston(Options options);
  ~NestedWeston();
  NestedWeston(const NestedWeston&) = delete;
  NestedWeston& operator=(const NestedWeston&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  // The X server the compositor runs in, and where on it the compositor's output lies.
  const VirtualDisplay& XDisplay() const { return *display_; }
  Box Output() const { return output_; }
  // What a Wayland client started on this compositor needs in its environment (no DISPLAY).
  std::map<std::string, std::string> Environment() const;
  const std::string& SocketName() const { return socket_; }

  // Moves the pointer into the compositor's window from outside it: only a pointer that entered
  // the window follows xdotool's later moves inside.
  bool EnterPointer(XTools& tools) const;

  // Ends the compositor at once, as a crash or a lost session does.
  void Kill();
  ChildProcess& Compositor() { return compositor_; }

 private:
  bool StartCompositor(const Options& options);

  std::string error_;
  Box output_;
  std::unique_ptr<VirtualDisplay> display_;
  std::optional<TempFolder> runtime_folder_;
  std::string socket_ = "wayland-mawarin";
  ChildProcess compositor_;
};

}  // namespace mawarin::harness
