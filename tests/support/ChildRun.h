#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Files.h"

extern char** environ;

namespace mawarin::test {

// Programs that a test runs to their end as child processes: the program's own helpers, strace,
// mount, setpriv.

inline std::string FindProgram(const std::string& name) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  path += ":/usr/sbin:/sbin:/usr/bin:/bin";
  std::stringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / name;
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

struct Outcome {
  bool exited = false;
  int code = -1;
  int signal = 0;
  std::string output;

  bool Killed() const { return !exited && signal == SIGKILL; }
};

// Starts a program with some variables of the environment replaced, its output going to the
// file; its pid.
inline pid_t StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env_overrides,
                          const std::filesystem::path& output_file,
                          std::optional<rlim_t> file_size_limit = std::nullopt) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& o : env_overrides) replaced = replaced || o.rfind(key, 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), env_overrides.begin(), env_overrides.end());
  std::vector<char*> c_argv, c_env;
  for (const std::string& a : argv) c_argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) c_env.push_back(const_cast<char*>(e.c_str()));
  c_argv.push_back(nullptr);
  c_env.push_back(nullptr);

  const int out = ::open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out, 1);
    ::dup2(out, 2);
    if (file_size_limit) {
      const rlimit limit{*file_size_limit, *file_size_limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    }
    ::execve(c_argv[0], c_argv.data(), c_env.data());
    ::_exit(127);
  }
  ::close(out);
  return pid;
}

// Waits for a program that StartProgram started to end; how it ended, and what it wrote.
inline Outcome FinishProgram(pid_t pid, const std::filesystem::path& output_file) {
  Outcome outcome;
  int status = 0;
  while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  outcome.exited = WIFEXITED(status);
  outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
  outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  outcome.output = ReadBytes(output_file).value_or("");
  return outcome;
}

// Runs a program to its end with some variables of the environment replaced, its output kept.
inline Outcome RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env_overrides,
                          const std::filesystem::path& output_file,
                          std::optional<rlim_t> file_size_limit = std::nullopt) {
  return FinishProgram(StartProgram(argv, env_overrides, output_file, file_size_limit), output_file);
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
