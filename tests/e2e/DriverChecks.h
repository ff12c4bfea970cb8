#pragma once

// The checks of a stand-alone end-to-end driver: each prints one line, "ok" or "FAIL" and what it
// checked, and the driver's exit status says whether any failed.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "harness/ChildProcess.h"
#include "harness/ProgramEnd.h"

namespace mawarin::e2e {

// How many checks have failed so far in this driver.
inline int& FailedChecks() {
  static int failed = 0;
  return failed;
}

inline void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!ok) ++FailedChecks();
}

// Waits up to `limit` for the program to end by itself, and checks that it exited with
// `exit_status` and left no sanitizer's report in its log `output`.
inline void CheckEnd(harness::ChildProcess& program, int exit_status, const std::filesystem::path& output,
                     const std::string& what, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const std::string problems = harness::EndProblems(program.WaitForExit(limit), exit_status, output);
  Check(problems.empty(), what + (problems.empty() ? "" : ": " + problems));
}

}  // namespace mawarin::e2e
