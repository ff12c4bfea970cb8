#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/windows/MenuHandlers.h"
#include "platform/windows/MenuItem.h"
#include "platform/pictures/MouseCursor.h"
#include "platform/base/Object.h"

namespace mawarin {

class Picture;

// The resources that come with the application and are reached by number: its cursors, stored
// as "Cursor<number>.png" files in the resources folder.
class ResourceFork : public Object {
 public:
  explicit ResourceFork(std::string folder) : folder_(std::move(folder)) {}
  // Empty when the fork holds no cursor of that number.
  Ref<MouseCursor> getCursor(std::int32_t number) const;

 private:
  std::string folder_;
};

// The running application: its open and close, its menu bar and menu handlers, and whether it
// quits when its last window has closed.
class Application : public Object {
 public:
  using MenuHandler = MenuHandlers::Handler;
  using IndexedMenuHandler = MenuHandlers::IndexedHandler;

  Ref<mawarin::MenuBar> MenuBar() const { return menu_bar_; }
  void SetMenuBar(const Ref<mawarin::MenuBar>& bar) { menu_bar_ = bar; }

  // True: the application quits once its last window has closed.
  bool AutoQuit() const { return auto_quit_; }
  void SetAutoQuit(bool on) { auto_quit_ = on; }

  // Empty when the application has no resources folder.
  Ref<mawarin::ResourceFork> ResourceFork() const;

  // The program's icon, one picture for each size it comes in (empty ones are left out): every
  // window shows it in its title bar and in the window system's task switcher.
  void SetIcon(const std::vector<Ref<Picture>>& sizes);

  // Commands of the items of that name go to the handler, unless the frontmost window has its
  // own handler of that name that handles them.
  void AddMenuHandler(const std::string& item_name, MenuHandler handler);
  void AddMenuHandler(const std::string& item_name, IndexedMenuHandler handler);

  // Platform use only.
  void DeliverOpen();
  void DeliverClose();
  void DeliverEnableMenuItems() { Event_EnableMenuItems(); }
  void DeliverSessionSave();
  bool HasOpened() const { return opened_; }
  bool HasClosed() const { return closed_; }
  // Runs the handler registered under the item's name; false when there is none or it declined.
  bool HandleMenuCommand(const MenuItem& item);

 protected:
  virtual void Event_Open() {}
  virtual void Event_Close() {}
  virtual void Event_EnableMenuItems() {}
  // The desktop's session manager asks the program to save now what it would save when it quits
  // (before a logout, typically); the program goes on running.
  virtual void Event_SessionSave() {}

 private:
  Ref<mawarin::MenuBar> menu_bar_;
  bool auto_quit_ = false;
  bool opened_ = false;
  bool closed_ = false;
  MenuHandlers handlers_;
};

// The registered application object; empty before registration.
Ref<Application> TheApplication();
void RegisterApplication(const Ref<Application>& application);

// The platform shows no busy cursor of its own during long operations, so there is nothing to
// switch; the calls are kept so the application says where it does not want one.
void DisableAutoWaitCursor();
void EnableAutoWaitCursor();

}  // namespace mawarin
