#include "platform/Runtime.h"

#include <QApplication>
#include <memory>

#include "platform/InputState.h"
#include "platform/Sound.h"
#include "platform/Thread.h"
#include "platform/Window.h"

namespace mawarin {

namespace {
std::unique_ptr<QApplication> g_application;
}

void StartRuntime(int& argc, char** argv) {
  if (QCoreApplication::instance() != nullptr) return;
  // Whole scale factors only, so that pictures stay crisp on a high-DPI screen.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  g_application = std::make_unique<QApplication>(argc, argv);
  StartFollowingInput();
  // The program quits when its application says so, not when Qt sees no window left.
  QApplication::setQuitOnLastWindowClosed(false);
}

bool RuntimeStarted() { return QCoreApplication::instance() != nullptr; }

void StopRuntime() {
  EndAllThreads();
  ReleaseOpenWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  WaitForSoundLoads();
  g_application.reset();
}

int RunEventLoop() { return QCoreApplication::exec(); }

void QuitEventLoop(int exit_code) { QCoreApplication::exit(exit_code); }

void ProcessPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace mawarin
