#include "platform/windows/internal/DisplayLoss.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/windows/MenuCommands.h"

namespace mawarin {

namespace {

// How long a plugin's own thread that found the loss is held while the main thread saves.
constexpr std::chrono::seconds kSaveGrace{10};

QtMessageHandler g_qt_handler = nullptr;
std::atomic<bool> g_display_gone{false};
bool g_ending = false;  // on the main thread only

// What Qt 6's xcb and Wayland plugins say just before they end the program.
bool SaysTheDisplayIsGone(const QString& message) {
  return message.startsWith(QLatin1String("The X11 connection broke")) ||
         message.startsWith(QLatin1String("The Wayland connection broke")) ||
         message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

bool OnMainThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

// On the main thread, where the program's state lives.
void EndWithoutDisplay() {
  g_display_gone = true;
  if (g_ending) return;
  g_ending = true;
  QuitWithoutDisplay();
  std::fflush(stdout);
  std::fflush(stderr);
  // Here, not in the plugin: its exit would run the teardown of a runtime whose display is gone.
  ::_exit(kDisplayLostStatus);
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const bool gone = SaysTheDisplayIsGone(message);
  // The Wayland plugin says it on its own thread and again on the main thread: the player reads
  // it once.
  const bool said_before = gone && g_display_gone.exchange(true);
  if (g_qt_handler != nullptr && !said_before) g_qt_handler(type, context, message);
  if (!gone) return;
  if (OnMainThread()) {
    EndWithoutDisplay();
    return;
  }
  // Found on a thread of the plugin's own (Wayland reads its events on one), which ends the
  // program as soon as this returns: the main thread closes, saves and ends the program, while
  // this one waits for it; not for ever, should the main thread be held up.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(app, EndWithoutDisplay, Qt::QueuedConnection);
    std::this_thread::sleep_for(kSaveGrace);
  }
}

}  // namespace

void WatchForDisplayLoss() {
  if (g_qt_handler != nullptr) return;
  g_qt_handler = qInstallMessageHandler(OnQtMessage);
}

bool DisplayGone() { return g_display_gone; }

}  // namespace mawarin
