#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Runtime.h"

namespace {
constexpr const char* kAsanOptions = "detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0";
constexpr const char* kLsanOptions = "suppressions=" MAWARIN_LSAN_SUPPRESSIONS ":print_suppressions=0";
constexpr const char* kUbsanOptions = "print_stacktrace=1:halt_on_error=1";
}  // namespace

// Read by the sanitizers' runtimes, when the tests are built with them, before main runs.
extern "C" const char* __asan_default_options() { return kAsanOptions; }
extern "C" const char* __lsan_default_options() { return kLsanOptions; }
extern "C" const char* __ubsan_default_options() { return kUbsanOptions; }

// Every test binary runs inside one offscreen application, so that timers, pictures and
// widgets work without a display.
int main(int argc, char** argv) {
  // The programs that the tests start run under the same options.
  setenv("ASAN_OPTIONS", kAsanOptions, 0);
  setenv("LSAN_OPTIONS", kLsanOptions, 0);
  setenv("UBSAN_OPTIONS", kUbsanOptions, 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (getenv("XDG_RUNTIME_DIR") == nullptr) {
    static char runtime_dir[] = "/tmp/mawarin-test-runtime-XXXXXX";
    if (mkdtemp(runtime_dir) != nullptr) setenv("XDG_RUNTIME_DIR", runtime_dir, 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  mawarin::StartRuntime(argc, argv);
  const int result = RUN_ALL_TESTS();
  mawarin::StopRuntime();
  return result;
}
