/*
 * Makes the main window the hub between the game's views. CreateControls0 adds the field, the
 * right and left panels, the start button and a periodic clock, and binds each control's events to
 * a handler here that calls the other views. Event_Open reads the saved record and clock mode,
 * sets the clock up and starts it. From then on, each clock action advances the field and the
 * right panel, repaints and plays queued sounds. A menu command switches the clock between thread
 * and timer mode and saves the choice. Closing the window closes the other windows and terminates
 * the right panel.
 */
#include "game/MainWindow.h"

#include "game/Appl.h"
#include "game/GameField.h"
#include "game/GamePanelL.h"
#include "game/GamePanelR.h"
#include "game/GameSettings.h"
#include "game/Menu.h"
#include "game/Resources.h"
#include "game/ViewGeometry.h"
#include "kit/ApplPreferences.h"
#include "kit/PictureButton.h"
#include "kit/SoundPlayer.h"
#include "platform/windows/Keyboard.h"
#include "platform/clock/Thread.h"

namespace mawarin {

namespace {

namespace main_window = view_geometry::main_window;

// The first two values go to the clock's Setup, and the two skip counts go to TimerStart: one when
// the window opens, the other after a mode switch.
constexpr std::int32_t kPollPeriodMs = 8;
constexpr std::int32_t kTickMs = 32;
constexpr std::int32_t kSkippedAtOpen = 3;
constexpr std::int32_t kSkippedAtSwitch = 1;
constexpr std::int32_t kOffscreenDepth = 8;

// The names passed here must match the names given to AddControl in CreateControls0, or the lookup
// finds nothing to cast.
template <class C>
Ref<C> ControlNamed(const Window& window, const char* name) {
  return RefCast<C>(window.FindControl(name));
}

}  // namespace

namespace implicit {
Ref<mawarin::MainWindow> MainWindow() { return ImplicitInstance<mawarin::MainWindow>(); }
}  // namespace implicit

// --- Building

void MainWindow::Layout() {
  // implicit::Menu returns the one shared bar, so this window and the application show the same
  // items.
  SetMenuBar(implicit::Menu());
  SetSize(main_window::kWidth, main_window::kHeight);
  SetFrame(Frame::kDocument);
  SetHasBackColor(false);
  SetBackColor(RGB(255, 255, 255));
  SetTitle("まわりん");
  SetVisible(true);
  SetCloseButton(true);
  SetMaximizeButton(false);
  SetMinimizeButton(true);
  // A window opened beside this one leaves the disc, the score and the start button in sight
  // where the screen allows it; where it cannot, it covers the history first.
  SetKeptInView(main_window::kFieldLeft, 0, main_window::kWidth - main_window::kFieldLeft, main_window::kHeight);
}

void MainWindow::CreateControls() { CreateControls0(); }

void MainWindow::CreateControls0() {
  auto field = New<GameField>();
  AddControl(field, "TheGameField");
  // The field is a square of kFieldSize placed at kFieldLeft, between the history panel and the
  // right column.
  field->SetBounds(main_window::kFieldLeft, 0, view_geometry::disc::kFieldSize, view_geometry::disc::kFieldSize);
  field->WheelStopped.Bind([this](GameField& s) { TheGameField_WheelStopped(s); });
  field->WheelStarted.Bind([this](GameField& s) { TheGameField_WheelStarted(s); });
  field->Created.Bind([this](OffscreenCanvas& s) { TheGameField_Created(s); });

  auto right = New<GamePanelR>();
  AddControl(right, "TheGamePanelR");
  right->SetBounds(main_window::kRightColumnLeft, 0, view_geometry::score_panel::kWidth,
                   view_geometry::score_panel::kHeight);
  right->RecordChanged.Bind([this](GamePanelR& s, std::int32_t record) { TheGamePanelR_RecordChanged(s, record); });
  right->GameStarted.Bind([this](GamePanelR& s) { TheGamePanelR_GameStarted(s); });
  right->ChangeStatus.Bind([this](GamePanelR& s) { TheGamePanelR_ChangeStatus(s); });
  right->WheelSet.Bind([this](GamePanelR& s) { TheGamePanelR_WheelSet(s); });
  right->WheelReset.Bind([this](GamePanelR& s) { TheGamePanelR_WheelReset(s); });
  right->Created.Bind([this](OffscreenCanvas& s) { TheGamePanelR_Created(s); });
  right->WheelStart.Bind([this](GamePanelR& s) { TheGamePanelR_WheelStart(s); });

  auto left = New<GamePanelL>();
  AddControl(left, "TheGamePanelL");
  left->SetBounds(0, 0, view_geometry::history_panel::kWidth, view_geometry::history_panel::kHeight);
  left->Created.Bind([this](OffscreenCanvas& s) { TheGamePanelL_Created(s); });

  auto button = New<PictureButton>();
  AddControl(button, "StartButton");
  button->SetBackdrop(StartBtnPictN());
  button->SetBounds(main_window::kRightColumnLeft, main_window::kStartButtonTop, view_geometry::start_button::kWidth,
                    view_geometry::start_button::kHeight);
  button->SetUp.Bind([this](PictureButton& s) { StartButton_SetUp(s); });
  button->Action.Bind([this](PictureButton& s) { StartButton_Action(s); });

  // The clock keeps only a weak pointer to the window through SetWindow, so it does not keep the
  // window alive.
  auto clock = New<mawarin::GameHeltz>();
  clock->Constructor();
  AddTimer(clock, "GameHeltz");
  clock->SetWindow(SelfRef(this));
  clock->SetPeriod(kPollPeriodMs);
  // The clock stays off until Event_Open has called Setup and TimerStart, so no tick runs before
  // the preferences are read.
  clock->SetMode(Timer::kModeOff);
  clock->PeriodicAction.Bind([this](PeriodicTimer& s, std::int32_t load) { GameHeltz_PeriodicAction(s, load); });
}

void MainWindow::AddMenuHandlers() {
  AddMenuHandler("GameMenuStart", std::function<bool()>([this] { return GameMenuStart_Action(); }));
  AddMenuHandler("GameMenuThread", std::function<bool()>([this] { return GameMenuThread_Action(); }));
}

// --- Controls and menu items

Ref<GameField> MainWindow::TheGameField() const { return ControlNamed<GameField>(*this, "TheGameField"); }
Ref<GamePanelR> MainWindow::TheGamePanelR() const { return ControlNamed<GamePanelR>(*this, "TheGamePanelR"); }
Ref<GamePanelL> MainWindow::TheGamePanelL() const { return ControlNamed<GamePanelL>(*this, "TheGamePanelL"); }
Ref<PictureButton> MainWindow::StartButton() const { return ControlNamed<PictureButton>(*this, "StartButton"); }
// The clock is registered with AddTimer, not AddControl, so it is found with FindTimer.
Ref<PeriodicTimer> MainWindow::GameHeltz() const { return RefCast<PeriodicTimer>(FindTimer("GameHeltz")); }

Ref<MenuItem> MainWindow::GameMenuStart() const { return MenuBar()->FindItem("GameMenuStart"); }
Ref<MenuItem> MainWindow::GameMenuThread() const { return MenuBar()->FindItem("GameMenuThread"); }

// --- The views' events

void MainWindow::TheGameField_WheelStopped(GameField& sender) {
  // Both panels get the same count and error that the field reports when the disc stops.
  TheGamePanelL()->DisplayLine(sender.RefTargetCount(), sender.RefTargetError());
  TheGamePanelR()->WheelStopped(sender.RefTargetCount(), sender.RefTargetError());
}

void MainWindow::TheGameField_WheelStarted(GameField&) { TheGamePanelL()->StartLine(); }

void MainWindow::TheGameField_Created(OffscreenCanvas& sender) { sender.CreateOffscreen(kOffscreenDepth, true); }

void MainWindow::TheGamePanelR_RecordChanged(GamePanelR&, std::int32_t record) {
  // Saves the new record into its part of the preferences; Event_Open reads the same part back.
  App()->ItsPrefs->SetPartInteger(record, game_settings::kRecordPosition, game_settings::kRecordWidth);
}

void MainWindow::TheGamePanelR_GameStarted(GamePanelR&) {
  // Holding Alt as a game starts toggles the field's reverse mode; the key is read at that moment,
  // not from an event.
  if (AsyncAltKey()) TheGameField()->ToggleReverseMode();
  TheGamePanelL()->DisplayReset();
}

void MainWindow::TheGamePanelR_ChangeStatus(GamePanelR& sender) {
  // The same readiness test drives GameMenuStart in Event_EnableMenuItems, so the button and the
  // menu item agree.
  if (sender.IsGameReady()) {
    StartButton()->ButtonEnable();
  } else {
    StartButton()->ButtonDisable();
  }
}

void MainWindow::TheGamePanelR_WheelSet(GamePanelR&) { TheGameField()->SetTarget(); }

void MainWindow::TheGamePanelR_WheelReset(GamePanelR&) { TheGameField()->WheelReset(); }

void MainWindow::TheGamePanelR_Created(OffscreenCanvas& sender) { sender.CreateOffscreen(kOffscreenDepth, true); }

void MainWindow::TheGamePanelR_WheelStart(GamePanelR&) { TheGameField()->WheelStart(); }

void MainWindow::TheGamePanelL_Created(OffscreenCanvas& sender) { sender.CreateOffscreen(kOffscreenDepth, true); }

void MainWindow::StartButton_SetUp(PictureButton& sender) {
  sender.SetPictureOnPushed(StartBtnPictR());
  sender.SetPictureOnDisabled(StartBtnPictD());
  sender.SetMask(StartBtnPictM());
  sender.SetCursor(ButtonCursor());
  // The button starts disabled and stays so until the panel's ChangeStatus reports a ready game.
  sender.ButtonDisable();
}

// The button and GameMenuStart_Action both lead to the same GameStart call.
void MainWindow::StartButton_Action(PictureButton&) { TheGamePanelR()->GameStart(); }

// The game tick: the disc, then the sequencer, then one screen update, then the tick's sounds.
void MainWindow::GameHeltz_PeriodicAction(PeriodicTimer&, std::int32_t) {
  // The load argument is not used.
  TheGameField()->GameStep();
  TheGamePanelR()->GameStep();
  UpdateNow();
  App()->ItsSoundPlayer->PlayQueue();
}

// --- Opening, commands, keys and closing

void MainWindow::Event_Open() {
  const Ref<ApplPreferences> prefs = App()->ItsPrefs;
  // The defaults template is applied before any part is read.
  prefs->DefaultData(game_settings::kMainWindowTemplate);
  TheGamePanelR()->SetRecord(prefs->GetPartInteger(game_settings::kRecordPosition, game_settings::kRecordWidth));
  // A stored mode of 0 is rewritten as timer mode, so the test below leaves thread mode off.
  if (prefs->GetPartInteger(game_settings::kModePosition, game_settings::kModeWidth) == 0) {
    prefs->SetPartInteger(game_settings::kModeTimer, game_settings::kModePosition, game_settings::kModeWidth);
  }
  const Ref<PeriodicTimer> clock = GameHeltz();
  clock->Setup(kPollPeriodMs, kTickMs);
  // Thread mode is on only when the stored part equals kModeThread.
  clock->SetThreadMode(prefs->GetPartInteger(game_settings::kModePosition, game_settings::kModeWidth) ==
                       game_settings::kModeThread);
  clock->TimerStart(kSkippedAtOpen);
}

void MainWindow::Event_EnableMenuItems() {
  // Recomputed each time the menus are enabled, so the Thread check mark follows the clock's
  // current mode.
  GameMenuStart()->SetEnabled(TheGamePanelR()->IsGameReady());
  GameMenuThread()->Enable();
  GameMenuThread()->SetChecked(GameHeltz()->RefThreadMode());
}

bool MainWindow::GameMenuStart_Action() {
  TheGamePanelR()->GameStart();
  return true;
}

bool MainWindow::GameMenuThread_Action() {
  const Ref<PeriodicTimer> clock = GameHeltz();
  // The new mode is the opposite of the current one: a running clock in timer mode is stopped, set
  // to thread mode, saved as kModeThread and restarted.
  const bool thread_mode = !clock->RefThreadMode();
  const std::int32_t mode = thread_mode ? game_settings::kModeThread : game_settings::kModeTimer;
  // A clock that was stopped stays stopped; only its mode and the saved preference change.
  const bool running = clock->RefStatus() > 0;
  if (running) clock->TimerStop();
  clock->SetThreadMode(thread_mode);
  App()->ItsPrefs->SetPartInteger(mode, game_settings::kModePosition, game_settings::kModeWidth);
  if (running) clock->TimerStart(kSkippedAtSwitch);
  return true;
}

bool MainWindow::Event_KeyDown(const std::string&) {
  // Any key acts as a click on the field.
  TheGameField()->MouseClick();
  return false;
}

bool MainWindow::Event_CancelClose(bool app_quitting) {
  // When the application is quitting, the other windows are not closed here.
  if (app_quitting) return false;
  // Every other window closes with this one, so that the application quits after it.
  int index = 0;
  // The index moves on only when the window at that index is still the same one. If a close
  // removed it, the next window slides into that slot. This window is passed over the same way.
  // With [main, help], index 0 is main, so it moves to 1; help closes, the count drops to 1 and
  // the loop ends. A window that stays open is also stepped past.
  while (WindowCount() >= 2 && index < WindowCount()) {
    const Ref<mawarin::Window> other = WindowAt(index);
    if (other.Get() != this) other->Close();
    if (WindowAt(index) == other) ++index;
    YieldToNextThread();
  }
  return false;
}

// The right panel is terminated when this window closes.
void MainWindow::Event_Close() { TheGamePanelR()->Terminate(); }

}  // namespace mawarin
