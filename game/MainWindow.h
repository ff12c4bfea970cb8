#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "kit/PeriodicTimer.h"
#include "platform/windows/MenuItem.h"
#include "platform/windows/Window.h"

namespace mawarin {

class GameField;
class GamePanelL;
class GamePanelR;
class OffscreenCanvas;
class PictureButton;

// The game clock as a control of the main window: it knows the window that holds it.
class GameHeltz : public PeriodicTimer {
 public:
  std::int32_t Index = std::numeric_limits<std::int32_t>::min();  // no control array

  void Constructor() {}
  Ref<mawarin::Window> Window() const { return RefCast<mawarin::Window>(Ref<Object>(ownerWindow.lock())); }
  void SetWindow(const Ref<mawarin::Window>& window) { ownerWindow = window.Shared(); }

 private:
  std::weak_ptr<Object> ownerWindow;
};

// The game's main window: the history panel, the disc, the score panel over the start button, and
// the game clock. It keeps no game state of its own; it is the only mediator between the views,
// turning each view's events into calls on the others, and its clock action is the game tick.
class MainWindow : public Window {
 public:
  // The controls, found by name.
  Ref<GameField> TheGameField() const;
  Ref<GamePanelR> TheGamePanelR() const;
  Ref<GamePanelL> TheGamePanelL() const;
  Ref<PictureButton> StartButton() const;
  Ref<PeriodicTimer> GameHeltz() const;

  // The menu items the window enables and checks.
  Ref<MenuItem> GameMenuStart() const;
  Ref<MenuItem> GameMenuThread() const;

  // Handlers of the controls' events.
  void TheGameField_WheelStopped(GameField& sender);
  void TheGameField_WheelStarted(GameField& sender);
  void TheGameField_Created(OffscreenCanvas& sender);
  void TheGamePanelR_RecordChanged(GamePanelR& sender, std::int32_t record);
  void TheGamePanelR_GameStarted(GamePanelR& sender);
  void TheGamePanelR_ChangeStatus(GamePanelR& sender);
  void TheGamePanelR_WheelSet(GamePanelR& sender);
  void TheGamePanelR_WheelReset(GamePanelR& sender);
  void TheGamePanelR_Created(OffscreenCanvas& sender);
  void TheGamePanelR_WheelStart(GamePanelR& sender);
  void TheGamePanelL_Created(OffscreenCanvas& sender);
  void StartButton_SetUp(PictureButton& sender);
  void StartButton_Action(PictureButton& sender);
  void GameHeltz_PeriodicAction(PeriodicTimer& sender, std::int32_t load);

  // Menu commands.
  bool GameMenuStart_Action();
  bool GameMenuThread_Action();

 protected:
  void Layout() override;
  void CreateControls() override;
  void AddMenuHandlers() override;
  void Event_Open() override;
  void Event_EnableMenuItems() override;
  bool Event_CancelClose(bool app_quitting) override;
  bool Event_KeyDown(const std::string& key) override;
  void Event_Close() override;

 private:
  void CreateControls0();
};

namespace implicit {
// The one main window: the open one, or a new one built and opened.
Ref<mawarin::MainWindow> MainWindow();
}  // namespace implicit

}  // namespace mawarin
