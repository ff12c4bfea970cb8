#pragma once

// The checks of a stand-alone end-to-end driver: each prints one line, "ok" or "FAIL" and what it
// checked, and the driver's exit status says whether any failed.

#include <cstdio>
#include <string>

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

}  // namespace mawarin::e2e
