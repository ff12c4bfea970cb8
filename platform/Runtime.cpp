#include "platform/Runtime.h"

#include <QApplication>
#include <memory>

#include "platform/Application.h"
#include "platform/InputState.h"
#include "platform/Sound.h"
#include "platform/TextFont.h"
#include "platform/Thread.h"
#include "platform/Window.h"

namespace mawarin {

namespace {
std::unique_ptr<QApplication> g_application;
bool g_loop_running = false;
}

void StartRuntime(int& argc, char** argv) {
  if (QCoreApplication::instance() != nullptr) return;
  // The screen's own ratio, fractions included: pictures are made once at that ratio (from their
  // twins of twice the pixels) and composed at it.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  // The menus belong in the game's own window: a menu bar is never offered to a desktop's global
  // menu, so making one asks the session bus nothing.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  g_application = std::make_unique<QApplication>(argc, argv);
  UseSystemTypeface();
  StartFollowingInput();
  // The program quits when its application says so, not when Qt sees no window left.
  QApplication::setQuitOnLastWindowClosed(false);
}

bool RuntimeStarted() { return QCoreApplication::instance() != nullptr; }

void StopRuntime() {
  EndAllThreads();
  ReleaseOpenWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  StopSoundOutput();
  g_application.reset();
}

int RunEventLoop() {
  // The application may have finished before the loop began: its last window closed at start-up.
  if (const Ref<Application> app = TheApplication(); app && app->HasClosed()) return 0;
  g_loop_running = true;
  const int exit_code = QCoreApplication::exec();
  g_loop_running = false;
  return exit_code;
}

void QuitEventLoop(int exit_code) {
  // Outside the loop, Qt's exit would only make every later nested loop (a modal box) return at
  // once.
  if (g_loop_running) QCoreApplication::exit(exit_code);
}

void ProcessPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace mawarin
