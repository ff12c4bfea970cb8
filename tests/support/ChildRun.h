#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/ChildProcess.h"
#include "tests/support/Files.h"

namespace mawarin::test {

// Programs that a test runs to their end as child processes: those of tests/programs, strace,
// mount, setpriv.

using harness::FindProgram;

struct Outcome {
  bool exited = false;
  int code = -1;
  int signal = 0;
  std::string output;

  bool Killed() const { return !exited && signal == SIGKILL; }
};

// Starts a program with some variables of the environment set, its output going to the file
// (this run's output only).
inline harness::ChildProcess StartProgram(const std::vector<std::string>& argv,
                                          const std::map<std::string, std::string>& environment,
                                          const std::filesystem::path& output_file,
                                          std::optional<rlim_t> file_size_limit = std::nullopt) {
  std::error_code ignored;
  std::filesystem::remove(output_file, ignored);
  return harness::ChildProcess(
      {.arguments = argv, .environment = environment, .output = output_file, .file_size_limit = file_size_limit});
}

// Waits for a program that StartProgram started to end; how it ended, and what it wrote.
inline Outcome FinishProgram(harness::ChildProcess& program, const std::filesystem::path& output_file) {
  Outcome outcome;
  if (program.Pid() == 0) {
    outcome.output = "the program could not be started";
    return outcome;
  }
  const int status = program.Wait();
  outcome.exited = WIFEXITED(status);
  outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
  outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  outcome.output = ReadBytes(output_file).value_or("");
  return outcome;
}

// Runs a program to its end with some variables of the environment set, its output kept.
inline Outcome RunProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                          const std::filesystem::path& output_file,
                          std::optional<rlim_t> file_size_limit = std::nullopt) {
  harness::ChildProcess program = StartProgram(argv, environment, output_file, file_size_limit);
  return FinishProgram(program, output_file);
}

// The lines in which the program told the player something.
inline std::vector<std::string> Reports(const std::string& output) {
  std::vector<std::string> lines;
  std::stringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("mawarin: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

}  // namespace mawarin::test
