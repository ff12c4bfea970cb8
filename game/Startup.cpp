/*
 * Starts and ends the program. Startup registers the preferences file type, creates and registers
 * the application with the shared menu bar and window icons, adds its menu handlers and opens the
 * main window. RunProgram runs Startup inside RunHandler, enters the event loop only if Startup
 * finished, and always calls Finalize and StopRuntime afterwards. Finalize releases sounds and
 * cursors, windows, the menu bar and file types, then clears the application.
 */
#include "game/GameSettings.h"
#include "game/Startup.h"

#include <exception>
#include <functional>

#include "game/Appl.h"
#include "game/MainWindow.h"
#include "game/Menu.h"
#include "game/Resources.h"
#include "kit/ApplPreferences.h"
#include "platform/files/FileType.h"
#include "platform/base/HandlerBoundary.h"
#include "platform/windows/Runtime.h"
#include "platform/windows/Window.h"

namespace mawarin {

void InitFileTypes() {
  auto prefs_data = New<FileType>();
  prefs_data->Name = "PrefsData";
  prefs_data->Extensions = "";
  // The file type is identified by its Mac type and creator, with no extensions.
  prefs_data->MacType = ApplPreferences::kFileType;
  prefs_data->MacCreator = game_settings::kCreator;
  RegisterFileType(prefs_data);
}

void NewAppInstance() {
  auto app = New<Appl>();
  app->Constructor();
  // The same menu object that MainWindow::Layout installs.
  app->SetMenuBar(implicit::Menu());
  app->SetIcon(WindowIconPicts());
  RegisterApplication(app);
}

void ApplicationAddMenuHandlers() {
  Appl* app = App().Get();
  app->AddMenuHandler("AppleAbout", std::function<bool()>([app] { return app->AppleAbout_Action(); }));
  app->AddMenuHandler("HelpApp", std::function<bool()>([app] { return app->HelpApp_Action(); }));
  // The handler takes the index of the chosen volume item, since all ten items share this name.
  app->AddMenuHandler("GameMenuSoundVol",
                      std::function<bool(std::int32_t)>([app](std::int32_t index) { return app->GameMenuSoundVol_Action(index); }));
}

void MakeDefaultView() { implicit::MainWindow(); }

void Startup() {
  InitFileTypes();
  NewAppInstance();
  // Must follow NewAppInstance, because App() has to return the registered application.
  ApplicationAddMenuHandlers();
  MakeDefaultView();
}

void Finalize() {
  ReleaseSoundsAndCursors();
  ReleaseOpenWindows();
  implicit::ReleaseMenu();
  ReleaseFileTypes();
  // Registering an empty reference clears the application, after everything else has been
  // released.
  RegisterApplication({});
}

int RunProgram(int argc, char** argv) {
  StartRuntime(argc, argv);
  bool started = false;
  RunHandler("start-up", [&] {
    Startup();
    started = true;
  });
  // If Startup did not finish, no event loop runs and the status is 1; Finalize still runs.
  const int status = started ? RunEventLoop() : 1;
  Finalize();
  StopRuntime();
  return status;
}

}  // namespace mawarin
