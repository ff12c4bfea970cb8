/*
 * Starts a program in a child process and keeps its pid until the child is reaped or stopped. The
 * constructor finds the program, builds its argument and environment arrays, and opens its output
 * file and /dev/null. It then forks, and the child rewires its standard descriptors before exec
 * while the parent closes its own copies. Running, Wait and Stop reap the child with waitpid and
 * keep the wait status in status_, so a reaped pid is not waited for again. A move hands over the
 * pid and the status and leaves the source empty.
 */
#include "harness/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "harness/WaitUntil.h"

extern char** environ;

namespace mawarin::harness {
namespace {

// Keeps the caller's environment less every variable named in options.environment or
// options.unset, then appends the overrides. For example, PATH=/bin in the caller and {PATH:
// /opt/bin} in the options leave only PATH=/opt/bin.
std::vector<std::string> EnvironmentFor(const ChildProcess::Options& options) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string line = *entry;
    const std::string name = line.substr(0, line.find('='));
    bool dropped = options.environment.count(name) != 0;
    for (const std::string& unset : options.unset) dropped = dropped || unset == name;
    if (!dropped) result.push_back(line);
  }
  for (const auto& [name, value] : options.environment) result.push_back(name + "=" + value);
  return result;
}

// Builds null-terminated arrays of pointers into the strings, so the strings must stay alive and
// unchanged until exec.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// In the new process, from fork to exec: only calls that are safe in the copy of a process with
// threads.
[[noreturn]] void BecomeProgram(const std::string& program, char** argv, char** envp, int input, int output,
                                const ChildProcess::Options& options) {
  // Its own process group, so that a terminal's Ctrl+C reaches the owner first and the owner
  // stops its children in order.
  setpgid(0, 0);
  // dup2 gives the new descriptor no close-on-exec flag, so these copies survive exec while the
  // O_CLOEXEC originals close.
  dup2(options.input_fd >= 0 ? options.input_fd : input, STDIN_FILENO);
  dup2(options.stdout_fd >= 0 ? options.stdout_fd : output, STDOUT_FILENO);
  // Stderr always goes to the output file, even where stdout_fd sends stdout elsewhere.
  dup2(output, STDERR_FILENO);
  // dup2 onto the same number does nothing, so a pass_fd that is already 3 needs its close-on-exec
  // flag cleared by hand.
  if (options.pass_fd == 3) {
    fcntl(3, F_SETFD, 0);
  } else if (options.pass_fd >= 0) {
    dup2(options.pass_fd, 3);
  }
  if (options.file_size_limit) {
    const rlimit limit{*options.file_size_limit, *options.file_size_limit};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
  }
  execve(program.c_str(), argv, envp);
  // This is reached only when execve failed. 127 is the shell's usual status for a program that
  // cannot be run.
  _exit(127);
}

}  // namespace

std::string FindProgram(const std::string& name) {
  // A name with a slash is taken as a path as it stands, without checking it.
  if (name.find('/') != std::string::npos) return name;
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The system folders come after PATH, so a PATH entry wins, and an empty entry is skipped.
  path += ":/usr/sbin:/sbin:/usr/bin:/bin";
  std::stringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

ChildProcess::ChildProcess(Options options) {
  // Each early return leaves pid_ at 0, which Pid() reports as a failed start.
  if (options.arguments.empty()) return;
  const std::string program = FindProgram(options.arguments.front());
  if (program.empty()) return;
  std::vector<std::string> environment = EnvironmentFor(options);
  std::vector<char*> argv = Pointers(options.arguments);
  std::vector<char*> envp = Pointers(environment);
  const std::string output = options.output.empty() ? std::string("/dev/null") : options.output.string();
  const int output_fd = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  const int input_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (output_fd >= 0 && input_fd >= 0) {
    const pid_t pid = fork();
    if (pid == 0) BecomeProgram(program, argv.data(), envp.data(), input_fd, output_fd, options);
    // A failed fork, which returns -1, also leaves pid_ at 0.
    pid_ = pid > 0 ? pid : 0;
  }
  // The child holds its own copies, so the parent's are no longer needed.
  if (output_fd >= 0) close(output_fd);
  if (input_fd >= 0) close(input_fd);
}

ChildProcess::~ChildProcess() {
  if (pid_ != 0) Stop();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)), status_(std::exchange(other.status_, std::nullopt)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    if (pid_ != 0) Stop();
    pid_ = std::exchange(other.pid_, 0);
    status_ = std::exchange(other.status_, std::nullopt);
  }
  return *this;
}

bool ChildProcess::Running() {
  if (pid_ == 0 || status_) return false;
  int status = 0;
  // WNOHANG returns at once. Once the child is reaped its status is kept, and later calls return
  // before waitpid.
  if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  return !status_;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
  WaitUntil([&] { return !Running(); }, limit);
  return status_;
}

void ChildProcess::Signal(int signal) {
  if (Running()) kill(pid_, signal);
}

bool ChildProcess::Catches(int signal) {
  if (!Running()) return false;
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    // SigCgt is a hexadecimal mask with bit n−1 set for signal n, so SIGTERM (15) is bit 14.
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    return (caught >> (signal - 1) & 1) != 0;
  }
  return false;
}

int ChildProcess::Wait() {
  if (pid_ == 0 || status_) return status_.value_or(0);
  int status = 0;
  // Waits again when a signal interrupted the wait.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  status_ = status;
  return status;
}

int ChildProcess::Stop(std::chrono::milliseconds grace) {
  if (pid_ == 0) return 0;
  if (Running()) {
    kill(pid_, SIGTERM);
    // WaitForExit polls Running, which reaps the child and stores its status if it ends within the
    // grace period.
    if (!WaitForExit(grace)) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
      status_ = status;
    }
  }
  // pid_ is cleared on this path, so the destructor does not stop the process a second time.
  pid_ = 0;
  return status_.value_or(0);
}

}  // namespace mawarin::harness
