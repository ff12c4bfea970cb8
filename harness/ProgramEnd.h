#pragma once

// How a program that a test or a probe started ended, against how it should have: the exit status
// it should give, and no report of a sanitizer in what it wrote. One check for every way a test
// ends the program (a quit, SIGTERM, a display taken away), so that a report that changes no exit
// status (UndefinedBehaviorSanitizer's, or any report on a road whose status is already 1) and
// a leak found after a SIGTERM are seen wherever they happen.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace mawarin::harness {

// The start of the first sanitizer report in a program's output (a few lines from the line that
// names it: AddressSanitizer, LeakSanitizer, a "runtime error"); empty when there is none.
std::string SanitizerReport(const std::string& output);

// Empty when the program exited with `exit_status` and its output file holds no sanitizer report;
// otherwise what was wrong, in words, with the report's start. An empty `wait_status` means that
// the program had not ended when it was waited for.
//
// A program that ends through _exit (as it does when its display goes away) skips the leak check
// that runs at exit: there only the status and the reports written before the end are seen.
std::string EndProblems(std::optional<int> wait_status, int exit_status, const std::filesystem::path& output);

// Writes the stacks of every thread of a program that still runs to `file` (gdb's backtraces),
// for one that has not ended or not shown itself when it should have. False where they could not
// be had.
bool RecordStacks(pid_t pid, const std::filesystem::path& file);

}  // namespace mawarin::harness
