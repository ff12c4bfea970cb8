#pragma once

#include <cstdint>
#include <string>

#include "platform/windows/MenuItem.h"

namespace mawarin {

// The application's menu bar: File, Edit, Game and help, every item built in code. One object
// serves the application and the main window alike; the commands are handled elsewhere, by the
// handlers registered under the items' names.
class Menu : public MenuBar {
 public:
  Menu();

  void Untitled1();  // File
  void Untitled2();  // Edit
  void Untitled3();  // Game, with the sound submenu
  void Untitled4();  // help

 private:
  Ref<MenuItem> Build(Ref<MenuItem> item, const std::string& name, bool auto_enable, const std::string& text,
                      const std::string& shortcut, std::int32_t index = MenuItem::kNoIndex);
  void AppendToMenu(const std::string& menu_name, Ref<MenuItem> item);
};

namespace implicit {
// The single menu bar, made at the first call.
Ref<mawarin::Menu> Menu();
// Lets go of it when the program ends.
void ReleaseMenu();
}  // namespace implicit

}  // namespace mawarin
