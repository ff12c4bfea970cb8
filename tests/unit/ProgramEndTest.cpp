/*
 * Checks harness::EndProblems and harness::SanitizerReport. EndProblems takes a program's wait
 * status, the status it was expected to end with and its saved output, and returns either a
 * description of what went wrong or an empty string. SanitizerReport cuts a sanitizer report out
 * of that output. Each parameterised case writes its output to a log file in a temporary folder,
 * calls EndProblems, and expects either an empty result or one that contains the case's problem
 * fragment.
 */
#include "harness/ProgramEnd.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "harness/TempFolder.h"

namespace mawarin {
namespace {

struct EndCase {
  const char* name;
  // A status in the form waitpid gives; nullopt stands for a program that has not ended.
  std::optional<int> wait_status;
  int expected_status;
  const char* output;
  const char* problem;  // a part of what is said; empty: nothing is wrong
};

// Lets gtest print a case by its name alone.
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class HowAProgramEnded : public testing::TestWithParam<EndCase> {};

// Guards the one check of how a started program ended: its exit status, and sanitizer reports in
// its output that leave the status as it was (UndefinedBehaviorSanitizer's on a road that ends
// with 1 anyway) or come after a SIGTERM.
TEST_P(HowAProgramEnded, IsSaidInWordsOrNotAtAll) {
  const EndCase& c = GetParam();
  const harness::TempFolder folder("mawarin-end");
  const std::filesystem::path output = folder.Path() / "program.log";
  // The temporary ofstream is flushed and closed at the end of the statement, before EndProblems
  // reads the file.
  std::ofstream(output) << c.output;
  const std::string problems = harness::EndProblems(c.wait_status, c.expected_status, output);
  // An empty problem means the result must be empty; otherwise the fragment only has to appear
  // somewhere in it.
  if (std::string(c.problem).empty()) {
    EXPECT_EQ(problems, "");
  } else {
    EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
  }
}

// Output of a run that exits cleanly but ends in a LeakSanitizer report; the matching case expects
// the report quoted from its ERROR line on.
constexpr const char* kLeak =
    "mawarin: no sound output\n"
    "\n"
    "=================================================================\n"
    "==4242==ERROR: LeakSanitizer: detected memory leaks\n"
    "\n"
    "Direct leak of 128 byte(s) in 1 object(s) allocated from:\n"
    "    #0 0x7f in realloc\n";

// W_EXITCODE(code, signal) builds each wait status, and the last argument makes each case's name
// its test name.
INSTANTIATE_TEST_SUITE_P(
    Ends, HowAProgramEnded,
    testing::Values(
        EndCase{"ExitedAsExpected", W_EXITCODE(0, 0), 0, "mawarin: no sound output\n", ""},
        EndCase{"ExitedWithTheDisplayLostStatus", W_EXITCODE(1, 0), 1, "The X11 connection broke\n", ""},
        EndCase{"ExitedWithAnotherStatus", W_EXITCODE(1, 0), 0, "", "exited with status 1, not with status 0"},
        EndCase{"EndedBySignal", W_EXITCODE(0, SIGABRT), 0, "", "was ended by signal 6 (Aborted)"},
        EndCase{"NotEndedYet", std::nullopt, 0, "", "had not ended"},
        EndCase{"ALeakAfterACleanExit", W_EXITCODE(0, 0), 0, kLeak,
                "==4242==ERROR: LeakSanitizer: detected memory leaks\n\nDirect leak of 128 byte(s)"},
        EndCase{"UndefinedBehaviourWithTheExpectedStatus", W_EXITCODE(1, 0), 1,
                "The Wayland connection broke\ngame/GameField.cpp:12:7: runtime error: signed integer overflow\n",
                "game/GameField.cpp:12:7: runtime error"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SanitizerReport, StartsAtTheLineThatNamesTheSanitizerAndKeepsAFewLines) {
  std::string output = "mawarin: no sound output\n==7==ERROR: AddressSanitizer: heap-use-after-free\n";
  for (int i = 0; i < 40; ++i) output += "    #" + std::to_string(i) + " frame\n";
  // One line precedes the report line and 40 frames follow it; the expected report starts at the
  // line naming the sanitizer and is 12 lines long.
  const std::string report = harness::SanitizerReport(output);
  EXPECT_EQ(report.rfind("==7==ERROR: AddressSanitizer: heap-use-after-free\n", 0), 0u) << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 12) << report;
  // Output with no sanitizer line gives an empty report.
  EXPECT_EQ(harness::SanitizerReport("mawarin: the settings could not be read\n"), "");
}

}  // namespace
}  // namespace mawarin
