/*
 * Brings up the test's display in three steps, each started only if the one before it worked:
 * Xvfb, which picks its own display number and writes it down a pipe; a dbus-daemon whose socket
 * lies in a private temporary folder; and, when asked for, openbox, which counts as up once it
 * marks the root window as managed. The first step that fails leaves its reason in error_, and the
 * steps after it are not tried. Environment() hands the display name and the bus address to the
 * programs a test starts, and the destructor calls Stop on the children in the reverse order of
 * their starts.
 */
#include "harness/VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

#include "harness/WaitUntil.h"

namespace mawarin::harness {
namespace {

using namespace std::chrono_literals;

std::filesystem::path LogFile(const std::filesystem::path& folder, const char* name) {
  // An empty folder means no log file; otherwise the folder is made first so that the child's
  // output has somewhere to go.
  if (folder.empty()) return {};
  std::filesystem::create_directories(folder);
  return folder / name;
}

// Reads the display number that Xvfb writes once it accepts connections.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds limit) {
  std::string text;
  const auto end = std::chrono::steady_clock::now() + limit;
  // Xvfb may write its number in more than one piece, so reading goes on until a newline arrives.
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // Each poll waits only for the time that is left, so the whole read stays within `limit`; a
    // timeout, a read error or end of file (Xvfb gone) gives an empty string.
    if (left.count() <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
    char buffer[32];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return {};
    text.append(buffer, static_cast<std::size_t>(n));
  }
  // For example, "1\n" gives "1", and the display is then named ":1".
  return text.substr(0, text.find('\n'));
}

// A window manager that follows the EWMH standard announces itself on the root window.
bool WindowManagerAnnounced(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (display == nullptr) return false;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data) == Success &&
                     count == 1;
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return found;
}

}  // namespace

VirtualDisplay::VirtualDisplay(Options options) {
  // Each step runs only if the one before it succeeded, so error_ names the first failure.
  if (StartServer(options) && StartSessionBus(options) && options.window_manager) StartWindowManager(options);
}

VirtualDisplay::~VirtualDisplay() {
  // The window manager and the bus go first: both are started on the server's display.
  window_manager_.Stop();
  bus_.Stop();
  server_.Stop();
}

bool VirtualDisplay::StartServer(const Options& options) {
  int fds[2];
  // Xvfb is told to write its display number to fd 3; the pipe's write end is handed over as
  // pass_fd.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "cannot make a pipe for Xvfb";
    return false;
  }
  const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
  server_ = ChildProcess({.arguments = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp",
                                        "-noreset"},
                          .output = LogFile(options.log_folder, "xvfb.log"),
                          .pass_fd = fds[1]});
  // The parent's copy of the write end is closed so that, if Xvfb dies, the read sees end of file
  // instead of waiting out its 20 s.
  close(fds[1]);
  const std::string number = server_.Pid() != 0 ? ReadDisplayNumber(fds[0], 20s) : std::string();
  close(fds[0]);
  if (number.empty()) {
    error_ = server_.Pid() == 0 ? "cannot start Xvfb (is it installed?)" : "Xvfb did not come up";
    return false;
  }
  name_ = ":" + number;
  return true;
}

// A desktop has a session bus, and programs look for one: Qt's accessibility bridge asks it at
// the first window. Where none is set, the bus library would start one by forking the asking
// program, which a program built with the sanitizers may not survive.
bool VirtualDisplay::StartSessionBus(const Options& options) {
  try {
    // TempFolder throws std::runtime_error when it cannot make the folder.
    bus_folder_.emplace("mawarin-bus");
  } catch (const std::runtime_error&) {
    error_ = "cannot make a folder for the session bus";
    return false;
  }
  const std::filesystem::path socket = bus_folder_->Path() / "bus";
  bus_address_ = "unix:path=" + socket.string();
  bus_ = ChildProcess({.arguments = {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--nosyslog",
                                     "--address=" + bus_address_},
                       .environment = {{"DISPLAY", name_}},
                       .output = LogFile(options.log_folder, "dbus.log")});
  if (bus_.Pid() == 0) {
    error_ = "cannot start dbus-daemon (is it installed?)";
    return false;
  }
  // The wait also ends early when the daemon exits; the second Running check tells that case apart
  // from a socket that has appeared.
  if (!WaitUntil([&] { return !bus_.Running() || std::filesystem::exists(socket); }, 20s) || !bus_.Running()) {
    error_ = "the session bus did not come up for " + name_;
    return false;
  }
  return true;
}

bool VirtualDisplay::StartWindowManager(const Options& options) {
  window_manager_ = ChildProcess({.arguments = {"openbox", "--sm-disable"},
                                  .environment = Environment(),
                                  .output = LogFile(options.log_folder, "openbox.log")});
  if (window_manager_.Pid() == 0) {
    error_ = "cannot start openbox (is it installed?)";
    return false;
  }
  // The same pattern as for the bus: a window manager that dies ends the wait, and the Running
  // check then reports it as a failure.
  if (!WaitUntil([&] { return !window_manager_.Running() || WindowManagerAnnounced(name_); }, 20s) ||
      !window_manager_.Running()) {
    error_ = "openbox did not come up on " + name_;
    return false;
  }
  return true;
}

bool VirtualDisplay::KillServer() {
  // SIGKILL gives the server no chance to tell its clients, so they see the display vanish.
  server_.Signal(SIGKILL);
  return server_.WaitForExit(10s).has_value();
}

std::map<std::string, std::string> VirtualDisplay::Environment() const {
  return {{"DISPLAY", name_}, {"DBUS_SESSION_BUS_ADDRESS", bus_address_}};
}

}  // namespace mawarin::harness
