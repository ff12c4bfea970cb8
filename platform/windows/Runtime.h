#pragma once

namespace mawarin {

// The framework runtime: the one Qt application object and its event loop.
// StartRuntime makes it (once; later calls do nothing); argc and argv must outlive it. From then
// on, a display that goes away closes the application as the Quit item does before the program
// ends (see DisplayLoss), and a session manager's request to save reaches the application.
void StartRuntime(int& argc, char** argv);
bool RuntimeStarted();

// Ends the cooperative threads that are still alive and destroys the application object; the
// program calls it before main returns. Later calls do nothing.
void StopRuntime();

// Runs the event loop until QuitEventLoop; returns its exit code. Returns at once when the
// application has already closed. While it runs, SIGTERM, SIGHUP and SIGINT quit the application
// as the Quit item does; from its start to the end of the process, any later one is ignored, and
// a program not ended ten seconds after the first ends then (see StopSignals).
int RunEventLoop();
// Does nothing while the loop is not running.
void QuitEventLoop(int exit_code = 0);

// Handles the events that are waiting now (posted events, paints, timers that are due) and
// returns without waiting for more.
void ProcessPendingEvents();

}  // namespace mawarin
