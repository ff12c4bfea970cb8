/*
 * Writes the platform's one-line reports on standard error and counts each reported exception for
 * ReportedExceptionsSoFar.
 */
#include "platform/base/HandlerBoundary.h"

#include <cstdio>

#include "platform/base/Exceptions.h"
#include "platform/base/internal/ReportedExceptions.h"

namespace mawarin {

namespace {
int g_reported_count = 0;
}

void ReportUnhandledException(const char* where, const std::exception& e, const char* consequence) {
  ++g_reported_count;
  const auto* platform = dynamic_cast<const PlatformException*>(&e);
  // Platform exceptions show their own kind; other standard exceptions show as "exception".
  const char* kind = platform ? platform->Kind() : "exception";
  std::fprintf(stderr, "mawarin: %s in %s: %s%s%s\n", kind, where, e.what(), consequence ? "; " : "",
               consequence ? consequence : "");
  // Flushed at once, so the line is written before whatever follows.
  std::fflush(stderr);
}

void ReportNotice(const std::string& text) {
  std::fprintf(stderr, "mawarin: %s\n", text.c_str());
  std::fflush(stderr);
}

int ReportedExceptionsSoFar() { return g_reported_count; }

}  // namespace mawarin
