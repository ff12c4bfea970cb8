#pragma once

#include <exception>
#include <string>
#include <utility>

namespace mawarin {

// Writes the one line on standard error that reports an exception which ended a handler, or
// (with its consequence for the user) one that the program caught and went on after.
void ReportUnhandledException(const char* where, const std::exception& e, const char* consequence = nullptr);

// Writes one line on standard error about something the program did on its own account that
// the user may want to know of (a file it left alone, or kept aside).
void ReportNotice(const std::string& text);

// Runs one dispatched handler. A platform exception (or any standard exception) that leaves it
// ends that handler, is reported, and the caller's loop goes on. Anything else passes through:
// the unwinding of a cooperative thread that is being ended must reach that thread's base.
template <class F>
void RunHandler(const char* where, F&& handler) {
  try {
    std::forward<F>(handler)();
  } catch (const std::exception& e) {
    ReportUnhandledException(where, e);
  }
}

}  // namespace mawarin
