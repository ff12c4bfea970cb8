#pragma once

// The built program as an end-to-end fixture starts it, watched to its end: however the test
// ends it (a quit, a lost display), or, where the test leaves it running, SIGTERM when the
// fixture is done (as a logout ends it), how it ended is checked once (harness::EndProblems), and
// a program that ended badly fails the test that is running.

#include <chrono>
#include <filesystem>
#include <string>

#include "harness/ChildProcess.h"

namespace mawarin::e2e {

class WatchedProgram {
 public:
  WatchedProgram() = default;
  // Starts the program; `options.output` is its log, which the check reads.
  explicit WatchedProgram(harness::ChildProcess::Options options);
  ~WatchedProgram() { Finish(); }
  WatchedProgram(const WatchedProgram&) = delete;
  WatchedProgram& operator=(const WatchedProgram&) = delete;
  WatchedProgram(WatchedProgram&&) = default;
  WatchedProgram& operator=(WatchedProgram&& other) noexcept;

  harness::ChildProcess& Process() { return process_; }

  // Waits up to `limit` for the program to end by itself and says how it ended against
  // `exit_status`: empty when it ended so. Once this has looked, Finish does not look again.
  std::string WaitForEnd(int exit_status, std::chrono::milliseconds limit = std::chrono::seconds(30));

  // Where no test looked at the end yet: ends a program that still runs by SIGTERM, and fails the
  // running test where it did not then end with status 0 and a log without a sanitizer's report.
  // Stops it in any case. Later calls do nothing.
  void Finish();

 private:
  harness::ChildProcess process_;
  std::filesystem::path log_;
  bool end_checked_ = false;
};

}  // namespace mawarin::e2e
