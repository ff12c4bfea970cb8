#pragma once

namespace mawarin {

// The program from start to end: the runtime, the start-up, the event loop until the application
// quits, and the release of what stays loaded. Returns the exit status.
int RunProgram(int argc, char** argv);

// What the start-up builds before the event loop runs, in this order: the file type, the
// application object with its menu bar and icon, the application's menu handlers, the main window.
void Startup();
void InitFileTypes();
void NewAppInstance();
void ApplicationAddMenuHandlers();
void MakeDefaultView();

// The release after the event loop: the sounds and cursors, the platform's lists, the menu bar,
// the file type, the application object.
void Finalize();

}  // namespace mawarin
