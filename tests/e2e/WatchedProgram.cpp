#include "tests/e2e/WatchedProgram.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <utility>

#include "harness/ProgramEnd.h"
#include "harness/WaitUntil.h"

namespace mawarin::e2e {

using namespace std::chrono_literals;

WatchedProgram::WatchedProgram(harness::ChildProcess::Options options)
    : process_(options), log_(std::move(options.output)) {}

WatchedProgram& WatchedProgram::operator=(WatchedProgram&& other) noexcept {
  if (this != &other) {
    Finish();
    process_ = std::move(other.process_);
    log_ = std::move(other.log_);
    end_checked_ = std::exchange(other.end_checked_, true);
  }
  return *this;
}

std::string WatchedProgram::WaitForEnd(int exit_status, std::chrono::milliseconds limit) {
  end_checked_ = true;
  const std::optional<int> status = process_.WaitForExit(limit);
  std::string problems = harness::EndProblems(status, exit_status, log_);
  const std::filesystem::path stacks = log_.parent_path() / "program-stacks.txt";
  if (!status && harness::RecordStacks(process_.Pid(), stacks)) {
    problems += " (its threads' stacks are in " + stacks.string() + ")";
  }
  return problems;
}

void WatchedProgram::Finish() {
  if (!end_checked_ && process_.Pid() != 0) {
    const bool running = process_.Running();
    // As a logout ends it: once it is up far enough to take the signal as a request to quit (a
    // test may be done with it before its event loop runs).
    harness::WaitUntil([&] { return process_.Catches(SIGTERM) || !process_.Running(); }, 30s);
    process_.Signal(SIGTERM);
    const std::string problems = WaitForEnd(0, 30s);
    if (!problems.empty()) {
      ADD_FAILURE() << (running ? "the program, ended by SIGTERM once the test was done: "
                                : "the program ended before the test was done: ")
                    << problems;
    }
  }
  end_checked_ = true;
  process_.Stop();
}

}  // namespace mawarin::e2e
