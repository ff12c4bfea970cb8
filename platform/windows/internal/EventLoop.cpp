#include "platform/windows/internal/EventLoop.h"

#include <QCoreApplication>

namespace mawarin {

namespace {
bool g_running = false;
}

int EventLoop::Run() {
  g_running = true;
  const int exit_code = QCoreApplication::exec();
  g_running = false;
  return exit_code;
}

void EventLoop::Quit(int exit_code) {
  // Outside the loop, Qt's exit would only make every later nested loop (a modal box) return at
  // once.
  if (g_running) QCoreApplication::exit(exit_code);
}

}  // namespace mawarin
