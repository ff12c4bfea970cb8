#include "platform/windows/Runtime.h"

#include <QApplication>
#include <QSessionManager>
#include <memory>

#include "platform/windows/Application.h"
#include "platform/windows/internal/DisplayLoss.h"
#include "platform/windows/internal/EventLoop.h"
#include "platform/windows/internal/LoadedLibraries.h"
#include "platform/windows/InputState.h"
#include "platform/sound/Sound.h"
#include "platform/windows/internal/StopSignals.h"
#include "platform/windows/internal/TextFont.h"
#include "platform/clock/Thread.h"
#include "platform/windows/Window.h"
#include "platform/windows/internal/WindowSystemChoice.h"

namespace mawarin {

namespace {

// Qt's application object, destroyed by StopRuntime only. Reached from exit() instead (a library
// that ends the program from inside the event loop), its teardown would talk to a display that
// may be gone: it is left to the end of the process.
struct QtApplicationHolder {
  std::unique_ptr<QApplication> application;
  ~QtApplicationHolder() { static_cast<void>(application.release()); }
};

QtApplicationHolder g_qt;

// The desktop's session manager asks for the data to be saved, at logout above all.
void SaveForSessionManager(QSessionManager&) {
  if (const Ref<Application> app = TheApplication()) app->DeliverSessionSave();
}

}  // namespace

void StartRuntime(int& argc, char** argv) {
  if (QCoreApplication::instance() != nullptr) return;
  WindowSystemChoice::Apply();
  // The screen's own ratio, fractions included: pictures are made once at that ratio (from their
  // twins of twice the pixels) and composed at it.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  // The menus belong in the game's own window: a menu bar is never offered to a desktop's global
  // menu, so making one asks the session bus nothing.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  g_qt.application = std::make_unique<QApplication>(argc, argv);
  WatchForDisplayLoss();
  UseSystemTypeface();
  StartFollowingInput();
  // The program quits when its application says so, not when Qt sees no window left.
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(g_qt.application.get(), &QGuiApplication::commitDataRequest, SaveForSessionManager);
}

bool RuntimeStarted() { return QCoreApplication::instance() != nullptr; }

void StopRuntime() {
  EndAllThreads();
  ReleaseOpenWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  StopSoundOutput();
  // Qt's teardown would unload a GL driver whose blocks stay referenced from its globals.
  KeepLoadedLibrariesToTheEnd();
  g_qt.application.reset();
}

int RunEventLoop() {
  // The application may have finished before the loop began: its last window closed at start-up.
  if (const Ref<Application> app = TheApplication(); app && app->HasClosed()) return 0;
  // Stop signals wait for the loop, which runs the quitting they ask for; they stay caught after
  // it, through the teardown.
  const StopSignals stop_signals;
  return EventLoop::Run();
}

void QuitEventLoop(int exit_code) { EventLoop::Quit(exit_code); }

void ProcessPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace mawarin
