#pragma once

#include <cstdint>

// Hooks that let tests drive the platform without a wall clock, a real pointer or real time.
// Only tests (and the in-process probes in bench/) call them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace mawarin {
class Picture;
class TabPanel;
class TextArea;
class Sound;
class Timer;
class Window;
}

namespace mawarin::testing {

// Microseconds: once set, Microseconds() returns the set value until changed or switched back.
void SetFakeMicroseconds(double now);
void AdvanceFakeMicroseconds(double delta);
void UseRealMicroseconds();
bool FakeMicrosecondsActive();

// Timers: in manual mode no Qt timer runs; tests fire timers themselves.
void SetManualTimers(bool manual);
void FireTimer(Timer& timer);
// When a repeating timer is due next (a reading of Microseconds), also in manual mode, where
// the test delivers it; empty unless it repeats.
std::optional<double> NextTimerPoint(const Timer& timer);
int FireActiveTimers();  // fires every timer whose Mode is not off; returns how many

// Cooperative threads: in manual mode the event loop gives no turns; tests run rounds.
void SetManualThreads(bool manual);
void RunThreadRound();
int LiveThreadCount();

// Random numbers: a fixed seed gives a repeatable sequence.
void SeedRnd(std::uint64_t seed);
// Unguessable names: once seeded, a repeatable sequence, so that a test can know them in advance.
void SeedUnguessableNames(std::uint64_t seed);

// The Option (Alt) key as AsyncAltKey reports it.
void SetAltKey(bool down);
void UseRealAltKey();

// How many exceptions the handler boundary has reported so far.
int ReportedExceptionCount();

// --- The end of a session ---

// Runs the action at the event loop's next turn, also while timers are manual.
void AtNextLoopTurn(std::function<void()> action);
// The desktop's session manager asks the program to save, as before a logout.
void RequestSessionSave();
// The display goes away as the platform plugins report it and end the program: on X11 the main
// thread is told and the plugin calls exit; on Wayland (on_plugin_thread) a thread of the
// plugin's is told and calls _exit once the message is out, while the main thread runs the
// event loop (the caller's RunEventLoop). Does not return on X11.
void LoseDisplay(bool on_plugin_thread);

// --- Drawing, controls, input, sound, date, resources ---

// Input state: once set, the fake button state and pointer position (in the coordinates of
// whichever window asks) are answered until UseRealInputState.
void SetFakeMouseButtonDown(bool down);
void SetFakePointer(std::int32_t x, std::int32_t y);
void UseRealInputState();

// Mouse events delivered to a window's content as the window system delivers them, at points in
// the window's coordinates. Each also sets the fake pointer and button state to match.
void SendMouseDown(Window& window, std::int32_t x, std::int32_t y);
void SendMouseMove(Window& window, std::int32_t x, std::int32_t y);
void SendMouseUp(Window& window, std::int32_t x, std::int32_t y);
void SendMouseLeave(Window& window);

// Key presses delivered to a window as the window system delivers them: a key with its text, or
// (command_letter 'A'..'Z') that letter with the Command key; a modifier key alone; the close box.
void SendKey(Window& window, const std::string& text, char command_letter = 0);
void SendModifierKey(Window& window);
void ClickCloseBox(Window& window);

// What a window manager does on its own: make a window the active one (as after a click on it or
// Alt+Tab), minimise it, and restore it from its minimised state.
void ActivateByWindowSystem(Window& window);
void MinimiseByWindowSystem(Window& window);
void RestoreByWindowSystem(Window& window);
// The titles of the menus along the window's menu bar, as it shows them.
std::vector<std::string> MenuTitlesShown(Window& window);
// The icon that the window hands to the window system, at the given size; empty when it has none.
Ref<Picture> WindowIcon(Window& window, std::int32_t size);

// What the window's content shows now, painted afresh into a picture of the screen's device
// pixels (twice the window's size on a screen of ratio 2).
Ref<Picture> GrabWindow(Window& window);
// The same for the whole window: its menu bar and its content.
Ref<Picture> GrabWholeWindow(Window& window);
// Writes the picture as a PNG file; false when it cannot.
bool SavePicture(const Picture& picture, const std::string& path);
// The picture's pixels at the screen's ratio, which a screen of a ratio above 1 shows one to one,
// as a picture of their own; empty when it has none (on a screen of ratio 1, or a mask).
Ref<Picture> DensePixels(const Picture& picture);

// Sound: while recording, Play sounds nothing and notes the sound's name and volume instead.
struct PlayedSound {
  std::string name;
  std::int32_t volume;
  bool operator==(const PlayedSound&) const = default;
};
inline constexpr const char* kBeepName = "(system beep)";
void StartRecordingSounds();
void StopRecordingSounds();
std::vector<PlayedSound> RecordedSounds();
// A sound of that name without a file behind it; it plays only into the recorder.
Ref<Sound> NewTestSound(const std::string& name);
// The output stream as it is now: open or not, the audio system under it, its rate and the
// frames of its mixing buffer.
struct SoundOutputState {
  bool open = false;
  std::string driver;
  int rate = 0;
  int buffer_frames = 0;
};
SoundOutputState CurrentSoundOutput();

// Today: once set, Today() answers the set day until UseRealToday.
void SetFakeToday(std::int32_t month, std::int32_t day);
void UseRealToday();

// The resources folder: once set, ResourcesFolder() answers the path until UseRealResourcesFolder.
void SetResourcesFolder(const std::string& path);
void UseRealResourcesFolder();

// Files: MemoryBlock::Create gives empty references, as when memory runs out; files behave as on
// a filesystem that keeps no user extended attributes.
void FailMemoryBlocks(bool fail);
void SetExtendedAttributesUnsupported(bool unsupported);

// --- Mouse button pollers ---

// SetFakeMouseButtonDown(true) while the button is up counts as a press for MouseButtonPoll, as
// do the presses that SendMouseDown delivers. This one is a whole click, pressed and released
// again, between two polls: the button is up afterwards.
void FakeClickBetweenPolls();

// --- Tab panels and text areas ---

// A click on the tab of that page (from 1), as the user clicks it.
void ClickTab(TabPanel& panel, std::int32_t page);
// A key pressed while the text area has the focus: a key with its text, or (command_letter
// 'A'..'Z') that letter with the Command key.
void SendKeyToTextArea(TextArea& area, const std::string& text, char command_letter = 0);

}  // namespace mawarin::testing
