/*
 * Turns how a tested program ended into words for a test's failure message. It compares the wait
 * status with the expected exit status and adds the first lines of any sanitizer report found in
 * the program's output file. RecordStacks attaches gdb to a live process and saves each thread's
 * stack to a file.
 */
#include "harness/ProgramEnd.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "harness/ChildProcess.h"

namespace mawarin::harness {
namespace {

// What each sanitizer writes at the head of its report.
constexpr std::array<std::string_view, 2> kReportMarks = {"Sanitizer", "runtime error"};
// How many lines of a report are kept, counting from the line where the first mark appears.
constexpr int kReportLines = 12;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string StatusInWords(int wait_status) {
  if (WIFEXITED(wait_status)) return "exited with status " + std::to_string(WEXITSTATUS(wait_status));
  if (WIFSIGNALED(wait_status)) {
    const int signal = WTERMSIG(wait_status);
    return "was ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  }
  return "ended with wait status " + std::to_string(wait_status);
}

}  // namespace

std::string SanitizerReport(const std::string& output) {
  std::size_t first = std::string::npos;
  // The earliest mark wins, and npos from an absent mark never lowers the minimum.
  for (const std::string_view mark : kReportMarks) first = std::min(first, output.find(mark));
  if (first == std::string::npos) return {};
  std::size_t begin = output.rfind('\n', first);
  // Moves back to the start of that line, so the report's first line is whole.
  begin = begin == std::string::npos ? 0 : begin + 1;
  std::size_t end = begin;
  // Each pass takes one more line, and output that ends sooner gives what remains.
  for (int line = 0; line < kReportLines && end != std::string::npos && end < output.size(); ++line) {
    end = output.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  return output.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::string EndProblems(std::optional<int> wait_status, int exit_status, const std::filesystem::path& output) {
  std::string problems;
  if (!wait_status) {
    problems = "the program had not ended";
  } else if (!WIFEXITED(*wait_status) || WEXITSTATUS(*wait_status) != exit_status) {
    problems = "the program " + StatusInWords(*wait_status) + ", not with status " + std::to_string(exit_status);
  }
  const std::string report = SanitizerReport(ReadAll(output));
  if (!report.empty()) {
    if (!problems.empty()) problems += "; ";
    problems += "its output (" + output.string() + ") holds a sanitizer's report:\n" + report;
  }
  return problems;
}

bool RecordStacks(pid_t pid, const std::filesystem::path& file) {
  ChildProcess debugger({.arguments = {"gdb", "-p", std::to_string(pid), "-batch", "-nx", "-ex", "thread apply all bt"},
                         .output = file});
  // A gdb that has not finished within 60 s is stopped by the ChildProcess destructor and counts
  // as a failure.
  const std::optional<int> status = debugger.WaitForExit(std::chrono::seconds(60));
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}  // namespace mawarin::harness
