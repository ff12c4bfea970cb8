#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Event.h"
#include "platform/windows/MenuHandlers.h"
#include "platform/windows/MenuItem.h"
#include "platform/base/Object.h"
#include "platform/windows/internal/PlatformWindow.h"

namespace mawarin {

class Control;
struct ListedWindow;
class MouseRouter;
class Timer;
class WindowFrame;
class WindowWidget;

// A top-level window of fixed content size with a title, holding controls by name.
//
// A window class builds itself in three hooks that Construct runs in turn (Layout sets the
// properties, CreateControls makes the controls, AddMenuHandlers registers its commands); then
// the window opens: the application first (when it has not yet), then each control's Open event
// in the order the controls were added, then the window's own Open; then it is shown unless it
// waits for ShowModal.
//
// Closing asks Event_CancelClose (true cancels), then raises Event_Close, takes the window off
// the list of open windows and lets go of it; the application quits when its last window has
// closed and AutoQuit is set.
class Window : public Object, public PlatformWindow {
 public:
  enum class Frame {
    kDocument,     // a titled window with the title-bar buttons that are switched on
    kModalDialog,  // a dialog without title-bar buttons, shown with ShowModal
  };

  Window();
  Window(std::int32_t width, std::int32_t height, const std::string& title);
  ~Window() override;

  // Builds and opens the window through its hooks; once.
  void Construct();

  // --- Properties, normally set by Layout. The content size is fixed: no resizing.
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  void SetSize(std::int32_t width, std::int32_t height);
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);
  void SetFrame(Frame frame) { frame_ = frame; }
  void SetCloseButton(bool on) { close_button_ = on; }
  // A window without a close box, or a dialog, cannot be closed from its title bar.
  bool ClosesFromTitleBar() const override { return close_button_ && frame_ == Frame::kDocument; }
  void SetMinimizeButton(bool on) { minimize_button_ = on; }
  void SetMaximizeButton(bool on) { maximize_button_ = on; }
  void SetBackColor(Color color) { back_color_ = color; }
  void SetHasBackColor(bool on) { has_back_color_ = on; }
  void SetVisible(bool on) { visible_ = on; }
  // The part of the content, in content coordinates, that a window opened beside this one leaves
  // in sight wherever the screen allows it; by default the whole window.
  void SetKeptInView(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // The menus shown in the window; a document window without a menu bar of its own shows the
  // application's.
  void SetMenuBar(const Ref<mawarin::MenuBar>& bar) { menu_bar_ = bar; }
  const Ref<mawarin::MenuBar>& MenuBar() const { return menu_bar_; }

  // --- Controls. A control added after the window opened opens at once.
  void AddControl(const Ref<Control>& control, const std::string& name);
  // Empty when the window holds no control of that name.
  Ref<Control> FindControl(const std::string& name) const;
  // A timer that belongs to the window: switched off for good when the window closes.
  void AddTimer(const Ref<Timer>& timer, const std::string& name);
  Ref<Timer> FindTimer(const std::string& name) const;

  // --- Menu commands of this window, by item name (see Application::AddMenuHandler).
  void AddMenuHandler(const std::string& item_name, std::function<bool()> handler);
  void AddMenuHandler(const std::string& item_name, std::function<bool(std::int32_t)> handler);

  // Opens the window (once) and shows it in front, restored when it was minimised. A window
  // opened while another is in front opens beside that one.
  void Show() override;
  // Shows the window in front of the window that was in front, blocking every other window, and
  // returns once it has closed. It never leaves a blocked window in sight without itself: when
  // the window system minimises it while a window it blocks is still shown, it comes back.
  void ShowModal();
  void Close();
  bool IsOpen() const { return opened_ && !closed_; }
  bool IsModal() const override { return modal_; }

  // Repaints at once, before returning, every control whose repaint was asked for.
  void UpdateNow();

  Event<Window> Open;

  // Platform use only.
  std::shared_ptr<Object> KeepAlive() override { return weak_from_this().lock(); }
  WindowWidget& Widget() const override { return *widget_; }  // the content, where the controls lie
  void BroughtToFront() override;
  // The window system made this window the active one (a click, Alt+Tab, its window manager).
  void Activated() override;
  // The window system minimised or restored the window.
  void StateChanged() override;
  // Shown and not minimised.
  bool InSight() const override;
  bool CloseFor(bool app_quitting) override;
  void DeliverKeyDown(const std::string& key) override;
  void DeliverEnableMenuItems() override { Event_EnableMenuItems(); }
  bool HandleMenuCommand(const MenuItem& item) override;
  void ControlCursorChanged(const Control& control) override;
  void RouteMouseDown(std::int32_t x, std::int32_t y) override;
  void RouteMouseMove(std::int32_t x, std::int32_t y, bool button_down) override;
  void RouteMouseUp(std::int32_t x, std::int32_t y) override;
  void RouteMouseLeave() override;

 protected:
  // Construction hooks.
  virtual void Layout() {}
  virtual void CreateControls() {}
  virtual void AddMenuHandlers() {}

  // The window's handlers of its own events.
  virtual void Event_Open() { Open.Raise(*this); }
  // True cancels the close. app_quitting tells a close that is part of quitting the application.
  virtual bool Event_CancelClose(bool /*app_quitting*/) { return false; }
  virtual void Event_Close() {}
  // A key pressed while the window is in front, with its text (empty for keys without one).
  virtual bool Event_KeyDown(const std::string& /*key*/) { return false; }
  // A press in the window that no control took, in content coordinates.
  virtual bool Event_MouseDown(std::int32_t /*x*/, std::int32_t /*y*/) { return false; }
  virtual void Event_EnableMenuItems() {}

 private:
  void OpenWindow();
  void OpenControls();
  void ApplyFrame();
  void Place();
  ListedWindow Listed();

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::string title_;
  Frame frame_ = Frame::kDocument;
  bool close_button_ = true;
  bool minimize_button_ = true;
  bool maximize_button_ = false;
  Color back_color_{255, 255, 255};
  bool has_back_color_ = false;
  bool visible_ = true;
  Ref<mawarin::MenuBar> menu_bar_;
  std::int32_t kept_left_ = 0;
  std::int32_t kept_top_ = 0;
  std::int32_t kept_width_ = 0;  // none: the whole window
  std::int32_t kept_height_ = 0;

  bool constructed_ = false;
  bool opened_ = false;
  bool closed_ = false;
  bool modal_ = false;
  std::function<void()> end_modal_;
  std::vector<Ref<Control>> controls_;
  std::vector<std::pair<std::string, Ref<Timer>>> timers_;
  MenuHandlers menu_handlers_;
  std::unique_ptr<MouseRouter> mouse_;
  WindowFrame* frame_widget_ = nullptr;  // owned by Qt once made; deleted later, after the window
  WindowWidget* widget_ = nullptr;       // a child of the frame
};

// The open windows, frontmost first.
int WindowCount();
// Empty when there is no open window at that index.
Ref<Window> WindowAt(int index);
// Platform use only: lets go of the windows still open when the runtime ends.
void ReleaseOpenWindows();

// The one open window of class W, or a new one built and opened when there is none.
template <class W>
Ref<W> ImplicitInstance() {
  for (int i = 0; i < WindowCount(); ++i) {
    if (Ref<W> window = RefCast<W>(WindowAt(i))) return window;
  }
  Ref<W> window = New<W>();
  window->Construct();
  return window;
}

}  // namespace mawarin
