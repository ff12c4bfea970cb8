#pragma once

// A program that a test or benchmark starts and owns: started with its own arguments and extra
// environment, its output sent to a file, and stopped by its pid when the owner is done with it.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mawarin::harness {

class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> arguments = {};         // the program first
    std::map<std::string, std::string> environment = {};  // set on top of the caller's environment
    std::vector<std::string> unset = {};            // removed from the caller's environment
    std::filesystem::path output = {};              // stdout and stderr; empty: /dev/null
    int pass_fd = -1;                               // handed to the program as its fd 3
  };

  // Starts the program; Pid() is 0 when it could not be started.
  explicit ChildProcess(Options options);
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;

  pid_t Pid() const { return pid_; }
  bool Running();

  // Waits up to `limit` for the program to end by itself; its wait status, or empty.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit);

  // Sends the signal and returns at once.
  void Signal(int signal);

  // Asks the program to end (SIGTERM), and kills it when it has not ended within `grace`.
  // Returns its wait status.
  int Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

 private:
  pid_t pid_ = 0;
  std::optional<int> status_;
};

}  // namespace mawarin::harness
