#pragma once

// A private X server (Xvfb) on a free display number with the desktop's session message bus
// (dbus-daemon), optionally with a real window manager (openbox) on it, all owned by the test and
// stopped by their pids when it ends.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "harness/ChildProcess.h"
#include "harness/TempFolder.h"

namespace mawarin::harness {

class VirtualDisplay {
 public:
  struct Options {
    int width = 1024;
    int height = 768;
    bool window_manager = false;
    std::filesystem::path log_folder = {};  // where the servers' output goes; empty: discarded
  };

  explicit VirtualDisplay(Options options);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Whether the X server, the bus (and the window manager, when asked for) are up; Error() says
  // why not.
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  // ":N", for DISPLAY.
  const std::string& Name() const { return name_; }
  // What a program started on this display needs in its environment.
  std::map<std::string, std::string> Environment() const;

  // Kills the X server, as a display that dies under its programs; true once it has ended.
  bool KillServer();

 private:
  bool StartServer(const Options& options);
  bool StartSessionBus(const Options& options);
  bool StartWindowManager(const Options& options);

  std::string name_;
  std::string error_;
  std::optional<TempFolder> bus_folder_;
  std::string bus_address_;
  ChildProcess server_;
  ChildProcess bus_;
  ChildProcess window_manager_;
};

}  // namespace mawarin::harness
