#pragma once

// A program that a test or benchmark starts and owns: started with its own arguments and extra
// environment, its output sent to a file, and stopped by its pid when the owner is done with it.

#include <sys/resource.h>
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
    std::filesystem::path output = {};              // stdout and stderr, appended; empty: /dev/null
    int pass_fd = -1;                               // handed to the program as its fd 3
    int input_fd = -1;                              // its stdin; -1: /dev/null
    int stdout_fd = -1;                             // its stdout where not the output file
    // The largest file the program may write; a write beyond it fails with EFBIG.
    std::optional<rlim_t> file_size_limit = std::nullopt;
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

  // Waits for the program to end by itself, however long that takes; its wait status.
  int Wait();

  // Sends the signal and returns at once.
  void Signal(int signal);
  // Whether the program has a handler of its own for the signal now (the kernel's SigCgt).
  bool Catches(int signal);

  // Asks the program to end (SIGTERM), and kills it when it has not ended within `grace`.
  // Returns its wait status.
  int Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

 private:
  pid_t pid_ = 0;
  std::optional<int> status_;
};

// The path by which a program of that name is started: the name itself where it holds a slash,
// else the first executable of that name on PATH or in the system's own folders; empty where
// there is none.
std::string FindProgram(const std::string& name);

}  // namespace mawarin::harness
